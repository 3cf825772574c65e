// Frustum: the six planes of a camera's view volume, taken from its view-projection matrix,
// for culling boxes that cannot be seen. Conservative: a box is dropped only when it lies fully
// outside one plane.
#pragma once

#include "engine/render/aabb.h"
#include "engine/render/camera.h"

#include <array>

namespace engine {

class Frustum {
 public:
  explicit Frustum(const Matrix4& viewProjection);
  bool intersects(const Aabb& box) const;

 private:
  std::array<std::array<float, 4>, 6> planes_{};  // a x + b y + c z + d >= 0 inside
};

}  // namespace engine
