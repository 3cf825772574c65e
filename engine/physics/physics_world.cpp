#include "engine/physics/physics_world.h"

#include "engine/core/engine.h"
#include "engine/physics/bullet_allocator.h"
#include "engine/physics/character_joint.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/world_impl.h"

#include <algorithm>
#include <cmath>

namespace engine {

using namespace physics_detail;

// Bullet's pooled allocator goes in before the first Bullet object of the world is made.
PhysicsWorld::PhysicsWorld(Engine& engine)
    : engine_(engine), impl_((physics_detail::installBulletAllocator(), std::make_unique<Impl>(*this))) {
  impl_->world.setGravity(toBt(gravity_));
}

PhysicsWorld::~PhysicsWorld() = default;

PhysicsWorld* PhysicsWorld::of(const Engine* engine) {
  return engine ? engine->system<PhysicsWorld>() : nullptr;
}

void PhysicsWorld::setGravity(const Vector3& g) {
  gravity_ = g;
  impl_->world.setGravity(toBt(g));
  for (auto& b : impl_->bodies)
    if (b->body && b->rb->useGravity && !b->appliedKinematic) {
      b->body->setGravity(toBt(g));
      b->body->activate(true);
    }
}

void PhysicsWorld::syncTransforms() { impl_->sync(); }

void PhysicsWorld::physicsStep(float dt) {
  if (dt <= 0.0f) return;
  Impl& w = *impl_;
  if (std::fabs(dt - w.lastStepDt) > 1e-7f) {
    w.lastStepDt = dt;
    for (auto& b : w.bodies) b->appliedDrag = b->appliedAngularDrag = -1.0f;  // re-derive damping
  }
  w.sync();
  // One step of exactly dt: the engine already runs a fixed-step loop.
  w.world.stepSimulation(dt, 0, dt);
  w.writeBack();
  w.collectEvents();
  w.dispatchEvents();
}

size_t PhysicsWorld::colliderCount() const { return impl_->colliders.size(); }
size_t PhysicsWorld::bodyCount() const { return impl_->bodies.size(); }
size_t PhysicsWorld::jointCount() const {
  size_t n = 0;
  for (auto& j : impl_->joints) n += j->inWorld ? 1 : 0;
  return n;
}

PhysicsWorld& installPhysics(Engine& engine) {
  if (PhysicsWorld* existing = engine.system<PhysicsWorld>()) return *existing;
  PhysicsWorld& world = engine.addSystem<PhysicsWorld>(engine);
  // Pieces that were enabled before physics existed join now: bodies first, so that colliders
  // find the body they belong to, and joints last.
  std::vector<GameObject*> objects = engine.liveObjects(false);
  for (GameObject* go : objects)
    for (Rigidbody* rb : go->getComponents<Rigidbody>())
      if (rb->isActiveAndEnabled() && !rb->proxy_) world.impl().addBody(*rb);
  for (GameObject* go : objects)
    for (Collider* c : go->getComponents<Collider>())
      if (c->isActiveAndEnabled() && !c->proxy_) world.impl().addCollider(*c);
  for (GameObject* go : objects)
    for (CharacterJoint* j : go->getComponents<CharacterJoint>())
      if (j->isActiveAndEnabled() && !j->proxy_) world.impl().addJoint(*j);
  return world;
}

}  // namespace engine
