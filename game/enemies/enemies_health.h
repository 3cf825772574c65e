// EnemiesHealth: the health of a melee enemy. Its Hitbox zones forward every weapon hit here as
// whole damage points; the enemy dies when its health reaches 0 or less, and from then on no
// hit changes anything. This first version takes damage and marks the death; the death
// sequence (ragdoll, decal, rewards, spawner notice) is added with the enemies themselves.
// Called by Hitbox::ApplyDamage on the main thread.
#pragma once

#include "engine/core/component.h"
#include "engine/core/reflection.h"

class EnemiesHealth : public engine::Behaviour {
 public:
  int enemyHP = 100;
  bool isDead = false;

  // Takes `damageAmount` points (0 and negatives are passed through unchanged); a hit on a dead
  // enemy, or on one already at 0 or less, does nothing. Health is not clamped.
  void TakeDamage(int damageAmount);

  static void reflect(engine::TypeBuilder<EnemiesHealth>& t);

 private:
  void Die();
};
