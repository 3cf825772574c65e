#include "engine/render/frustum.h"

#include <cmath>

namespace engine {

Frustum::Frustum(const Matrix4& m) {
  // Rows of the column-major matrix; the planes are row 3 +/- rows 0..2 (Gribb & Hartmann).
  auto row = [&](int r) { return std::array<float, 4>{m[r], m[4 + r], m[8 + r], m[12 + r]}; };
  auto r0 = row(0), r1 = row(1), r2 = row(2), r3 = row(3);
  for (int i = 0; i < 4; ++i) {
    planes_[0][i] = r3[i] + r0[i];
    planes_[1][i] = r3[i] - r0[i];
    planes_[2][i] = r3[i] + r1[i];
    planes_[3][i] = r3[i] - r1[i];
    planes_[4][i] = r3[i] + r2[i];
    planes_[5][i] = r3[i] - r2[i];
  }
  for (auto& p : planes_) {
    float len = std::sqrt(p[0] * p[0] + p[1] * p[1] + p[2] * p[2]);
    if (len > 1e-12f)
      for (float& v : p) v /= len;
  }
}

bool Frustum::intersects(const Aabb& b) const {
  if (b.empty()) return false;
  for (const auto& p : planes_) {
    // The box corner furthest along the plane normal.
    float x = p[0] >= 0 ? b.max.x : b.min.x;
    float y = p[1] >= 0 ? b.max.y : b.min.y;
    float z = p[2] >= 0 ? b.max.z : b.min.z;
    if (p[0] * x + p[1] * y + p[2] * z + p[3] < 0) return false;
  }
  return true;
}

}  // namespace engine
