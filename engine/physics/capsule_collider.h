// CapsuleCollider: a capsule along one local axis (`direction` 0 x, 1 y, 2 z); `height` is the
// total length including both rounded caps (never less than twice the radius). Body parts of
// ragdolls and enemies. See Collider for the lifecycle.
#pragma once

#include "engine/physics/collider.h"

namespace engine {

class CapsuleCollider : public Collider {
 public:
  float radius = 0.5f;
  float height = 2.0f;
  int direction = 1;

  ColliderShape shape() const override;
  static constexpr const char* kTypeName = "CapsuleCollider";
  static void reflect(TypeBuilder<CapsuleCollider>& t);
};

}  // namespace engine
