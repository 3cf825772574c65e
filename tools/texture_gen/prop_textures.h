// Recipes for the props and fittings: riveted metal wall panels, wooden crates and steel
// barrels. Square and tileable (the barrel wraps around its circumference, top of the image at
// the top of the barrel), each with a height field (in pixels) for its normal map.
//
// Called by the texture set, possibly on several threads at once; each call is independent and
// returns the same pixels for the same size on every run.
#pragma once

#include "tools/texture_gen/texture_maps.h"

namespace engine::texgen {

// Four painted steel panels with riveted edges, chipped paint, scratches and rust at the seams.
TextureMaps makeMetalPanel(int size);
// One crate face: a board frame, horizontal planks and a diagonal brace, nailed, grimy.
TextureMaps makeWoodCrate(int size);
// A painted steel drum: rolled rims, two rolling hoops with rust bands, a faded label.
TextureMaps makeBarrel(int size);

}  // namespace engine::texgen
