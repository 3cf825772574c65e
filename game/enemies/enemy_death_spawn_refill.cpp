/*
 * Announces a death and keeps the spawner's live count right. Die() tells the subscribers, then
 * calls ReleaseFromSpawner(), which the idle despawn also uses; released_ lets only the first of
 * these calls reach the count.
 */
#include "game/enemies/enemy_death_spawn_refill.h"

#include "engine/core/engine.h"
#include "game/enemies/enemy_spawner_death_spawn.h"

void EnemyDeath_SpawnRefill::Die() {
  const engine::Vector3 deathPosition = transform().position();
  // Copy first: a subscriber may subscribe or unsubscribe while being told.
  const auto subscribers = onDeath;
  for (const auto& subscriber : subscribers)
    if (subscriber) subscriber(deathPosition);
  ReleaseFromSpawner();
  engine::destroy(gameObject(), kBodyRemovalDelay);
}

bool EnemyDeath_SpawnRefill::ReleaseFromSpawner() {
  if (released_) return false;
  // Set before the spawner is looked up, so an enemy without one is marked as released too.
  released_ = true;
  EnemySpawner_DeathSpawn* owner = spawner.get();
  if (!owner) return false;
  --owner->currentEnemyCount;
  return true;
}

void EnemyDeath_SpawnRefill::reflect(engine::TypeBuilder<EnemyDeath_SpawnRefill>& t) {
  t.field("spawner", &EnemyDeath_SpawnRefill::spawner);
  t.op("Die", &EnemyDeath_SpawnRefill::Die);
}
