#include "game/enemies/enemy_spawner_death_spawn.h"

void EnemySpawner_DeathSpawn::EnemyDestroyed() { --currentEnemyCount; }

void EnemySpawner_DeathSpawn::reflect(engine::TypeBuilder<EnemySpawner_DeathSpawn>& t) {
  t.field("currentEnemyCount", &EnemySpawner_DeathSpawn::currentEnemyCount);
  t.op("EnemyDestroyed", &EnemySpawner_DeathSpawn::EnemyDestroyed);
}
