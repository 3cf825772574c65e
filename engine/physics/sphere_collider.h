// SphereCollider: a sphere around `center`; the largest axis of the object's scale scales the
// radius. Pickups, hostage rescue zones, grenades. See Collider for the lifecycle.
#pragma once

#include "engine/physics/collider.h"

namespace engine {

class SphereCollider : public Collider {
 public:
  float radius = 0.5f;  // metres, before the object's scale

  ColliderShape shape() const override;
  static constexpr const char* kTypeName = "SphereCollider";
  static void reflect(TypeBuilder<SphereCollider>& t);
};

}  // namespace engine
