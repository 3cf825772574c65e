// RagDollManager: switches an enemy's body between animation-driven and physics-driven. While
// the enemy lives every Rigidbody of its hierarchy is kinematic (it follows the animated bones)
// and every collider is on, so the hit zones catch shots; Die() switches the animator off and
// lets every body fall under physics, the colliders staying on, so the body slumps where it
// stood.
//
// Works on the object itself and its active descendants, looked up at each call. Lifecycle: the
// alive state is set before the first frame (unless the body already died); Die() is called by
// the enemy's health.
// Main thread only.
#pragma once

#include "engine/core/component.h"
#include "engine/core/reflection.h"

class RagDollManager : public engine::Behaviour {
 public:
  // Animator (on this object or the nearest parent with one) off; bodies dynamic; colliders on.
  void Die();
  // Sets the kinematic flag of every body in the hierarchy.
  void setRigidBody_State(bool state);
  // Switches every collider of the hierarchy on or off.
  void setColliders_State(bool state);

  void start() override;

  static constexpr const char* kTypeName = "RagDollManager";
  static void reflect(engine::TypeBuilder<RagDollManager>& t);

 private:
  bool died_ = false;
};
