// Signed-distance shapes and an anti-aliasing rasteriser for the sprite and icon recipes.
// Shapes live in a square [-1, 1] x [-1, 1] frame with +y toward the top of the image; a
// distance is negative inside a shape. Union is min, intersection max, a minus b is max(a, -b).
//
// Called by the effect and icon recipes; pure functions, safe on any thread.
#pragma once

#include <algorithm>
#include <vector>

namespace engine::texgen {

struct Vec2 {
  float x = 0.0f;
  float y = 0.0f;
};

float circleDistance(Vec2 p, Vec2 centre, float radius);
// Box of the given half extents with corners rounded by radius.
float boxDistance(Vec2 p, Vec2 centre, Vec2 half, float radius = 0.0f);
// Capsule around the segment a-b with the given half width.
float segmentDistance(Vec2 p, Vec2 a, Vec2 b, float halfWidth);
// Closed polygon, any winding.
float polygonDistance(Vec2 p, const std::vector<Vec2>& points);

// Frame position of a sub-pixel sample (sx, sy in pixels, may be fractional).
Vec2 framePoint(float sx, float sy, int size);

// Fraction of pixel (x, y) inside the shape, from samples x samples points.
template <class Shape>
float coverage(const Shape& shape, int x, int y, int size, int samples = 4) {
  int inside = 0;
  for (int j = 0; j < samples; ++j) {
    for (int i = 0; i < samples; ++i) {
      const float sx = static_cast<float>(x) + (static_cast<float>(i) + 0.5f) / static_cast<float>(samples);
      const float sy = static_cast<float>(y) + (static_cast<float>(j) + 0.5f) / static_cast<float>(samples);
      if (shape(framePoint(sx, sy, size)) < 0.0f) ++inside;
    }
  }
  return static_cast<float>(inside) / static_cast<float>(samples * samples);
}

}  // namespace engine::texgen
