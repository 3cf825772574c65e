/*
 * Turns a weapon's base damage into whole points for one body zone and passes them to the linked
 * health.
 */
#include "game/enemies/hitbox.h"

#include "game/enemies/enemies_health.h"

#include <cmath>

int scaledHitDamage(float damageMultiplier, int baseDamage) {
  // With a multiplier of 1.5, a base of 15 gives 22.5, which becomes 22.
  const float scaled = damageMultiplier * static_cast<float>(baseDamage);
  // nearbyint follows the default rounding mode, round-half-to-even.
  return static_cast<int>(std::nearbyint(scaled));
}

void Hitbox::ApplyDamage(int baseDamage) {
  enemyHealth->TakeDamage(scaledHitDamage(damageMultiplier, baseDamage));
}

void Hitbox::reflect(engine::TypeBuilder<Hitbox>& t) {
  t.field("enemyHealth", &Hitbox::enemyHealth);
  t.field("damageMultiplier", &Hitbox::damageMultiplier);
  t.op("ApplyDamage", &Hitbox::ApplyDamage);
}
