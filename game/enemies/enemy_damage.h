// EnemyDamage: the health of a soldier enemy. Its Scifi_HitBox zones forward every weapon hit
// here as whole damage points; a hit that does not kill plays the hurt animation (trigger
// "Damage" on SciFi_Animation), and the soldier dies when its health reaches 0 or less. This
// first version takes damage and marks the death; the death sequence (ragdoll, decal, rewards,
// spawner notice, removal) is added with the enemies themselves. Main thread only.
#pragma once

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/reflection.h"

namespace engine {
class Animator;
}

class EnemyDamage : public engine::Behaviour {
 public:
  int enemyHP = 100;
  engine::Ref<engine::Animator> SciFi_Animation;
  bool isDead = false;

  // Takes `damageAmount` points; a hit on a dead soldier, or on one already at 0 or less, does
  // nothing. Health is not clamped.
  void TakeDamage(int damageAmount);

  static void reflect(engine::TypeBuilder<EnemyDamage>& t);

 private:
  void Die();
};
