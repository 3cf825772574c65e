// Scifi_HitBox: one body-part collider of a soldier enemy. Like Hitbox, it scales a weapon's
// base damage by its multiplier, rounds half to even and forwards the points to the soldier's
// EnemyDamage. Weapons look for a Hitbox first and only then for a Scifi_HitBox. Main thread only.
#pragma once

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/reflection.h"

class EnemyDamage;

class Scifi_HitBox : public engine::Component {
 public:
  engine::Ref<EnemyDamage> enemyHealth;
  float damageMultiplier = 1.0f;

  void ApplyDamage(int baseDamage);

  static constexpr const char* kTypeName = "Scifi_HitBox";
  static void reflect(engine::TypeBuilder<Scifi_HitBox>& t);
};
