/*
 * Resolves contact and hit records to the objects behind them. Each accessor gives null when the
 * record holds no collider or body to answer with.
 */
#include "engine/physics/collision.h"

#include "engine/physics/character_controller.h"
#include "engine/physics/controller_collider_hit.h"
#include "engine/physics/raycast_hit.h"
#include "engine/physics/rigidbody.h"

namespace engine {

GameObject* Collision::gameObject() const {
  // The body's object wins, so hitting a child collider reports the object carrying the Rigidbody.
  if (rigidbody) return &rigidbody->gameObject();
  return collider ? &collider->gameObject() : nullptr;
}

Transform* Collision::transform() const {
  GameObject* go = gameObject();
  return go ? &go->transform() : nullptr;
}

Rigidbody* ControllerColliderHit::rigidbody() const {
  return collider ? collider->attachedRigidbody() : nullptr;
}

GameObject* ControllerColliderHit::gameObject() const { return collider ? &collider->gameObject() : nullptr; }

Transform* ControllerColliderHit::transform() const { return collider ? &collider->transform() : nullptr; }

GameObject* RaycastHit::gameObject() const {
  Collider* c = collider.get();
  return c ? &c->gameObject() : nullptr;
}

Transform* RaycastHit::transform() const {
  // Prefers the body's transform, while gameObject() above stays with the collider, so the two can
  // belong to different objects.
  if (Rigidbody* rb = rigidbody.get()) return &rb->transform();
  Collider* c = collider.get();
  return c ? &c->transform() : nullptr;
}

}  // namespace engine
