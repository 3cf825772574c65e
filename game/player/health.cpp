/*
 * Hit points refill on each enable, so an object switched off by damage is full again when
 * reactivated.
 */
#include "game/player/health.h"

#include "engine/core/game_object.h"

void Health::onEnable() { currentHealth = startHealth; }

void Health::TakeDamage(int damageAmount) {
  currentHealth -= damageAmount;
  // Not a test for exactly 0, because one hit can jump past it: 1 minus 3 is -2.
  if (currentHealth <= 0) gameObject().setActive(false);
}

void Health::reflect(engine::TypeBuilder<Health>& t) {
  t.field("startHealth", &Health::startHealth);
  t.field("currentHealth", &Health::currentHealth);
  t.op("TakeDamage", &Health::TakeDamage);
}
