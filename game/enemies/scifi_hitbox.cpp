/*
 * Turns a hit on one body part into damage on the linked health component, after scaling it by
 * that part's own multiplier.
 */
#include "game/enemies/scifi_hitbox.h"

#include "game/enemies/enemy_damage.h"
#include "game/enemies/hitbox.h"

void Scifi_HitBox::ApplyDamage(int baseDamage) {
  enemyHealth->TakeDamage(scaledHitDamage(damageMultiplier, baseDamage));
}

void Scifi_HitBox::reflect(engine::TypeBuilder<Scifi_HitBox>& t) {
  t.field("enemyHealth", &Scifi_HitBox::enemyHealth);
  t.field("damageMultiplier", &Scifi_HitBox::damageMultiplier);
  t.op("ApplyDamage", &Scifi_HitBox::ApplyDamage);
}
