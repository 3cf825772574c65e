/*
 * Enables the linked spawner when the player walks in.
 */
#include "game/enemies/enemy_spawn_trigger.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/physics/collider.h"
#include "game/enemies/enemy_spawner_death_spawn.h"

void EnemySpawnTrigger::onTriggerEnter(engine::Collider& other) {
  // The tag is read from the object that holds the collider, so that very object must be tagged
  // "Player"; a tag on its parent alone does not count.
  if (!other.gameObject().compareTag("Player")) return;
  if (EnemySpawner_DeathSpawn* spawner = randomEnemies.get())
    spawner->setEnabled(true);
  else
    engine::Log::warning("EnemySpawnTrigger on '{}': randomEnemies is not set; nothing is switched on",
                         name());
}

void EnemySpawnTrigger::reflect(engine::TypeBuilder<EnemySpawnTrigger>& t) {
  t.field("randomEnemies", &EnemySpawnTrigger::randomEnemies);
}
