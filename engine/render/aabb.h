// Aabb: an axis-aligned box in world or mesh space, used for frustum culling, batching cells and
// light selection. A default box is empty (min > max) and grows with encapsulate().
#pragma once

#include "engine/math/vector3.h"

#include <limits>

namespace engine {

struct Aabb {
  Vector3 min{std::numeric_limits<float>::max(), std::numeric_limits<float>::max(),
              std::numeric_limits<float>::max()};
  Vector3 max{-std::numeric_limits<float>::max(), -std::numeric_limits<float>::max(),
              -std::numeric_limits<float>::max()};

  static Aabb fromCenterSize(const Vector3& c, const Vector3& size) {
    return {c - size * 0.5f, c + size * 0.5f};
  }
  bool empty() const { return min.x > max.x || min.y > max.y || min.z > max.z; }
  Vector3 center() const { return (min + max) * 0.5f; }
  Vector3 size() const { return empty() ? Vector3{} : max - min; }
  void encapsulate(const Vector3& p) {
    min = Vector3::min(min, p);
    max = Vector3::max(max, p);
  }
  void encapsulate(const Aabb& b) {
    if (b.empty()) return;
    encapsulate(b.min);
    encapsulate(b.max);
  }
  bool intersectsSphere(const Vector3& c, float r) const {
    float d = 0.0f;
    for (int i = 0; i < 3; ++i) {
      float v = c[i] < min[i] ? min[i] - c[i] : (c[i] > max[i] ? c[i] - max[i] : 0.0f);
      d += v * v;
    }
    return d <= r * r;
  }
};

}  // namespace engine
