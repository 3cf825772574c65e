// Recipes for the complex's vertical and overhead surfaces: cast concrete walls, stone block
// walls and the board-formed concrete ceiling. Each fills a square, tileable colour image and a
// height field (in pixels) for its normal map.
//
// Called by the texture set, possibly on several threads at once; each call is independent and
// returns the same pixels for the same size on every run.
#pragma once

#include "tools/texture_gen/texture_maps.h"

namespace engine::texgen {

// Cast concrete: plywood form panels, form-tie holes (open and plugged), air pits, rust and
// grime streaks running down from the pour joint, water stains.
TextureMaps makeWallConcrete(int size);
// Ashlar stone blocks in uneven courses, chipped arrises, recessed dirty mortar.
TextureMaps makeWallStone(int size);
// Board-marked concrete slab with water blooms, soot and salt crust along a crack.
TextureMaps makeCeiling(int size);

}  // namespace engine::texgen
