// Collision: what onCollisionEnter/onCollisionExit tell a behaviour about a contact that began
// or ended. It is written from the receiver's side: `collider` is the other collider, and every
// contact normal points away from the other collider, towards the receiver. The pointers are
// valid for the duration of the callback; keep a Ref<> to hold on to anything longer.
#pragma once

#include "engine/math/vector3.h"
#include "engine/physics/fwd.h"

#include <vector>

namespace engine {

class GameObject;
class Transform;

struct ContactPoint {
  Vector3 point{};       // world position of the contact
  Vector3 normal{};      // unit normal, from the other collider towards this one
  float separation = 0;  // negative when the shapes overlap
  Collider* thisCollider = nullptr;
  Collider* otherCollider = nullptr;
};

struct Collision {
  Collider* collider = nullptr;        // the other collider
  Rigidbody* rigidbody = nullptr;      // the other collider's body, or nullptr for scenery
  Vector3 relativeVelocity{};          // other's velocity minus this one's, at the end of the step
  Vector3 impulse{};                   // total impulse the solver applied to resolve the contact
  std::vector<ContactPoint> contacts;  // empty on exit

  // The other collider's object, or the other body's object when it has one (as a shot or a
  // script expects "the thing that was hit").
  GameObject* gameObject() const;
  Transform* transform() const;
};

}  // namespace engine
