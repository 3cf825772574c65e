/*
 * Each distance function measures from a point to a shape's outline and returns a negative value
 * inside it. The circle, box and segment get there by subtracting a radius or half width, the
 * polygon by counting edge crossings. framePoint turns pixel positions into the frame these shapes
 * are given in.
 */
#include "tools/texture_gen/shape_raster.h"

#include <cmath>

namespace engine::texgen {

float circleDistance(Vec2 p, Vec2 centre, float radius) {
  const float dx = p.x - centre.x;
  const float dy = p.y - centre.y;
  return std::sqrt(dx * dx + dy * dy) - radius;
}

float boxDistance(Vec2 p, Vec2 centre, Vec2 half, float radius) {
  // The box is shrunk by radius here and grown back by the final subtraction, which rounds the
  // corners without changing the half extents.
  const float qx = std::fabs(p.x - centre.x) - half.x + radius;
  const float qy = std::fabs(p.y - centre.y) - half.y + radius;
  const float ox = std::max(qx, 0.0f);
  const float oy = std::max(qy, 0.0f);
  // The root covers points outside the shrunk box, the min term those inside; one of them is
  // always zero.
  return std::sqrt(ox * ox + oy * oy) + std::min(std::max(qx, qy), 0.0f) - radius;
}

float segmentDistance(Vec2 p, Vec2 a, Vec2 b, float halfWidth) {
  const float px = p.x - a.x;
  const float py = p.y - a.y;
  const float bx = b.x - a.x;
  const float by = b.y - a.y;
  const float len2 = bx * bx + by * by;
  // Clamping t gives the round ends; a zero-length segment keeps t = 0 and becomes a circle around
  // a.
  const float t = len2 > 0.0f ? std::clamp((px * bx + py * by) / len2, 0.0f, 1.0f) : 0.0f;
  const float dx = px - bx * t;
  const float dy = py - by * t;
  return std::sqrt(dx * dx + dy * dy) - halfWidth;
}

float polygonDistance(Vec2 p, const std::vector<Vec2>& v) {
  // Too few points for an area: the huge positive distance counts as outside everywhere.
  if (v.size() < 3) return 1e9f;
  // Nearest edge for the distance, crossing count for the sign.
  float d = (p.x - v[0].x) * (p.x - v[0].x) + (p.y - v[0].y) * (p.y - v[0].y);
  bool inside = false;
  for (size_t i = 0, j = v.size() - 1; i < v.size(); j = i++) {
    const float ex = v[j].x - v[i].x;
    const float ey = v[j].y - v[i].y;
    const float wx = p.x - v[i].x;
    const float wy = p.y - v[i].y;
    const float len2 = ex * ex + ey * ey;
    const float t = len2 > 0.0f ? std::clamp((wx * ex + wy * ey) / len2, 0.0f, 1.0f) : 0.0f;
    const float bx = wx - ex * t;
    const float by = wy - ey * t;
    d = std::min(d, bx * bx + by * by);
    const bool c1 = p.y >= v[i].y;
    const bool c2 = p.y < v[j].y;
    const bool c3 = ex * wy > ey * wx;
    // An edge counts whether it runs up or down, hence any winding. The >= and < pair assigns a
    // vertex level with p to one side only, so it is not counted twice.
    if ((c1 && c2 && c3) || (!c1 && !c2 && !c3)) inside = !inside;
  }
  return (inside ? -1.0f : 1.0f) * std::sqrt(d);
}

Vec2 framePoint(float sx, float sy, int size) {
  const float s = static_cast<float>(size);
  // For size 64, (0, 0) maps to (-1, 1) and (32, 32) to (0, 0); y is flipped because rows count
  // downward.
  return {sx / s * 2.0f - 1.0f, 1.0f - sy / s * 2.0f};
}

}  // namespace engine::texgen
