// RaycastHit: one hit of a ray or sphere cast. It may be kept in a field between frames: the
// collider and body are weak references that turn empty when their objects are destroyed.
#pragma once

#include "engine/core/ref.h"
#include "engine/math/vector3.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"

namespace engine {

struct RaycastHit {
  Vector3 point{};     // world point where the ray (or the swept sphere) touched the surface
  Vector3 normal{};    // unit surface normal there, facing the ray
  float distance = 0;  // metres from the origin along the direction
  Ref<Collider> collider;
  Ref<Rigidbody> rigidbody;  // the collider's body, empty for scenery

  // The collider's object (nullptr once it is gone).
  GameObject* gameObject() const;
  // The body's transform when the collider has one, else the collider's (the "thing hit").
  Transform* transform() const;
};

}  // namespace engine
