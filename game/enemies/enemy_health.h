// EnemyHealth: a plain ragdoll target with floating-point health, hurt directly by the
// alternative weapon rig. Before its first frame it puts a HitBox on the object of every
// Rigidbody of its hierarchy, pointing back here, so a shot on any limb finds it. At 0 or less
// it ragdolls and stays in the scene: it pays nothing, counts no kill and tells no spawner.
// A target whose health starts at 0 ignores all damage. Main thread only.
#pragma once

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/reflection.h"

class RagDollManager;

class EnemyHealth : public engine::Behaviour {
 public:
  float health = 0.0f;  // must be above 0 for the target to take damage
  engine::Ref<RagDollManager> dollManager;

  // Ignored unless health is above 0; logs "Hit" on a hit it survives.
  void TakeDamage(float damage);
  // Ragdolls the body and logs "Enemy Death".
  void EnemyDie();

  void start() override;

  static constexpr const char* kTypeName = "EnemyHealth";
  static void reflect(engine::TypeBuilder<EnemyHealth>& t);
};
