// Recipes for the floors: worn ceramic tiles with dirty grout, and a poured concrete slab with
// saw-cut joints, exposed aggregate, cracks and oil stains. Square, tileable, with height fields
// (in pixels) for their normal maps.
//
// Called by the texture set, possibly on several threads at once; each call is independent and
// returns the same pixels for the same size on every run.
#pragma once

#include "tools/texture_gen/texture_maps.h"

namespace engine::texgen {

TextureMaps makeFloorTiles(int size);
TextureMaps makeFloorConcrete(int size);

}  // namespace engine::texgen
