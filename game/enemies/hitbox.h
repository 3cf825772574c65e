// Hitbox: one body-part collider of a melee enemy (head, chest, legs...). Weapons that hit the
// collider call ApplyDamage with their base damage; the zone scales it by its multiplier, rounds
// it to whole points (halves to the even neighbour: 22.5 gives 22, 25.5 gives 26) and hands it
// to the enemy's EnemiesHealth. Main thread only.
//
// registerEnemyHitTypes() registers the hit zones and the enemy health they forward to; the
// game's type registration calls it once.
#pragma once

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/reflection.h"

class EnemiesHealth;

class Hitbox : public engine::Component {
 public:
  engine::Ref<EnemiesHealth> enemyHealth;
  float damageMultiplier = 1.0f;

  void ApplyDamage(int baseDamage);

  static constexpr const char* kTypeName = "Hitbox";
  static void reflect(engine::TypeBuilder<Hitbox>& t);
};

// damageMultiplier × baseDamage in single precision, rounded half to even.
int scaledHitDamage(float damageMultiplier, int baseDamage);
