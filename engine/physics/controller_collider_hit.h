// ControllerColliderHit: sent to the behaviours on a CharacterController's object, through
// onControllerColliderHit, once per collider the capsule touched during one move(). The pointers
// are valid for the duration of the callback.
#pragma once

#include "engine/math/vector3.h"
#include "engine/physics/fwd.h"

namespace engine {

class GameObject;
class Transform;

struct ControllerColliderHit {
  CharacterController* controller = nullptr;
  Collider* collider = nullptr;  // what was touched
  Vector3 point{};               // world contact point on the touched surface
  Vector3 normal{};              // surface normal at the contact, towards the capsule
  Vector3 moveDirection{};       // unit direction of the part of the move that touched it
  float moveLength = 0.0f;       // how far the capsule went in that part before touching

  Rigidbody* rigidbody() const;    // the touched collider's body, or nullptr
  GameObject* gameObject() const;  // the touched collider's object
  Transform* transform() const;
};

}  // namespace engine
