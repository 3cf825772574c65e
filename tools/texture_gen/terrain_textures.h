// Recipes for the training range's outdoor ground: four tileable layer textures (grass, gravel,
// mud, stone) that the terrain mixes by weight, and the range's own data maps — the height map
// (grey, 0..1 of the terrain's height) and the weight map (one layer per channel: red grass,
// green gravel, blue mud, alpha stone). The data maps are laid out for a 64 m square range:
// grass fields with mud patches, a gravel lane up the middle and a raised stone apron at the
// far end where the targets stand, banked up at the edges but for the west one, which opens
// onto the sprint corridor.
//
// Called by the texture set, possibly on several threads at once; same pixels on every run.
#pragma once

#include "tools/texture_gen/texture_maps.h"

namespace engine::texgen {

TextureMaps makeTerrainGrass(int size);
TextureMaps makeTerrainGravel(int size);
TextureMaps makeTerrainMud(int size);
TextureMaps makeTerrainStone(int size);
Image makeRangeHeightmap(int size);
Image makeRangeSplatmap(int size);

}  // namespace engine::texgen
