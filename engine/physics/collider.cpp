/*
 * Ties a collider component to the physics world: enabling hands it to the current engine's world,
 * and disabling or destroying takes it out again. While registered, it reads its body from the
 * world's record instead of searching the object tree.
 */
#include "engine/physics/collider.h"

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/warn_once.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/world_impl.h"

namespace engine {

Collider::~Collider() {
  // Covers destruction while still registered, since the world's record points back at this
  // object.
  if (proxy_ && world_) world_->impl().removeCollider(*this);
}

void Collider::onEnable() {
  Engine* engine = Engine::current();
  PhysicsWorld* world = PhysicsWorld::of(engine);
  if (!world) {
    // One warning per run, not one per collider, when a scene has colliders but no physics.
    if (warnOnce("collider.noPhysics")) {
      Log::warning("'{}': a collider needs physics; call installPhysics() on the engine first",
                   gameObject().name());
    }
    return;
  }
  world->impl().addCollider(*this);
}

void Collider::onDisable() {
  if (proxy_ && world_) world_->impl().removeCollider(*this);
}

Rigidbody* Collider::attachedRigidbody() const {
  // A registered collider without a body may still follow a Rigidbody; an unregistered one
  // searches its object and parents.
  if (proxy_) return proxy_->body ? proxy_->body->rb : proxy_->follows;
  return getComponentInParent<Rigidbody>();
}

Vector3 Collider::worldCenter() const {
  const Transform& t = transform();
  return t.transformPoint(center);
}

void Collider::reflect(TypeBuilder<Collider>& t) {
  t.field("isTrigger", &Collider::isTrigger);
  t.field("center", &Collider::center);
}

}  // namespace engine
