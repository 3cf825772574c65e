/*
 * Enabling registers the joint with the current engine's physics world; disabling or destroying it
 * takes it out again, guarded by the proxy and world pointers.
 */
#include "engine/physics/character_joint.h"

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/world_impl.h"

namespace engine {

CharacterJoint::~CharacterJoint() {
  // Both pointers start null, so destroying a joint that was never registered touches no world.
  if (proxy_ && world_) world_->impl().removeJoint(*this);
}

void CharacterJoint::onEnable() {
  PhysicsWorld* world = PhysicsWorld::of(Engine::current());
  if (!world) {
    Log::warning("'{}': a CharacterJoint needs physics; call installPhysics() on the engine first",
                 gameObject().name());
    return;
  }
  // Unlike the case above, this warns without returning: the joint is registered anyway, so a
  // Rigidbody added later can complete it.
  if (!getComponent<Rigidbody>())
    Log::warning(
        "'{}': a CharacterJoint needs a Rigidbody on the same object; it holds nothing until one is added",
        gameObject().name());
  world->impl().addJoint(*this);
}

void CharacterJoint::onDisable() {
  if (proxy_ && world_) world_->impl().removeJoint(*this);
}

// Having a proxy is not enough, since a registered joint may still be waiting for a body.
bool CharacterJoint::isConnected() const { return proxy_ && proxy_->inWorld; }

void CharacterJoint::reflect(TypeBuilder<CharacterJoint>& t) {
  t.field("connectedBody", &CharacterJoint::connectedBody);
  t.field("anchor", &CharacterJoint::anchor);
  t.field("axis", &CharacterJoint::axis);
  t.field("swingAxis", &CharacterJoint::swingAxis);
  t.field("lowTwistLimit", &CharacterJoint::lowTwistLimit);
  t.field("highTwistLimit", &CharacterJoint::highTwistLimit);
  t.field("swing1Limit", &CharacterJoint::swing1Limit);
  t.field("swing2Limit", &CharacterJoint::swing2Limit);
  t.field("enableCollision", &CharacterJoint::enableCollision);
}

}  // namespace engine
