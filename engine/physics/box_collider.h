// BoxCollider: an axis-aligned box in the object's local space (rotated and scaled with it).
// Walls, crates and trigger zones. See Collider for the lifecycle.
#pragma once

#include "engine/physics/collider.h"

namespace engine {

class BoxCollider : public Collider {
 public:
  Vector3 size{1, 1, 1};  // full edge lengths in metres, before the object's scale

  ColliderShape shape() const override;
  static constexpr const char* kTypeName = "BoxCollider";
  static void reflect(TypeBuilder<BoxCollider>& t);
};

}  // namespace engine
