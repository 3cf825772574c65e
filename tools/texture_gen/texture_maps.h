// What one texture recipe produces: the colour image and, for surfaces that gain from one, the
// height field the texture set turns into a matching `*_normal.png`.
//
// Recipes return it by value; the texture set writes it out. No state, no threads.
#pragma once

#include "tools/texture_gen/image.h"

namespace engine::texgen {

// Which edges of a texture must meet without a seam.
enum class Tiling {
  None,        // sprites and decals
  Horizontal,  // wraps left to right only (a barrel's side)
  Both,        // repeats in both directions (walls, floors)
};

struct TextureMaps {
  Image colour;
  Field height;                 // empty when the texture has no normal map
  float normalStrength = 1.0f;  // slope scale for the normal map; height is in pixels
};

// Shifts colour and height together by (dx, dy) pixels with wrap-around. Recipes use it to move
// joints and seams off the texture's edges, where they would look like a tiling seam.
TextureMaps rolled(TextureMaps maps, int dx, int dy);

}  // namespace engine::texgen
