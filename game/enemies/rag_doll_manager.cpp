/*
 * Flips two switches over the whole hierarchy, kinematic bodies and enabled colliders, with
 * start() choosing the living state and Die() the limp one.
 */
#include "game/enemies/rag_doll_manager.h"

#include "engine/anim/animator.h"
#include "engine/core/game_object.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"

void RagDollManager::start() {
  // A body killed before its first frame stays limp.
  if (died_) return;
  setRigidBody_State(true);
  setColliders_State(true);
}

void RagDollManager::Die() {
  // Records the death so that a start() that comes later returns early instead of making the
  // bodies kinematic again.
  died_ = true;
  // The animator goes off before the bodies turn dynamic, so that it does not keep posing the
  // bones against the physics.
  if (engine::Animator* animator = getComponentInParent<engine::Animator>()) animator->setEnabled(false);
  setRigidBody_State(false);
  setColliders_State(true);
}

void RagDollManager::setRigidBody_State(bool state) {
  for (engine::Rigidbody* body : gameObject().getComponentsInChildren<engine::Rigidbody>())
    body->isKinematic = state;
}

void RagDollManager::setColliders_State(bool state) {
  for (engine::Collider* collider : gameObject().getComponentsInChildren<engine::Collider>())
    collider->setEnabled(state);
}

void RagDollManager::reflect(engine::TypeBuilder<RagDollManager>& t) {
  t.op("Die", &RagDollManager::Die);
  t.op("setRigidBody_State", &RagDollManager::setRigidBody_State);
  t.op("setColliders_State", &RagDollManager::setColliders_State);
}
