/*
 * Creates enemies on a repeating timer up to a fixed number. start() schedules SpawnEnemy(), which
 * checks the count and the template before it places a copy and raises currentEnemyCount.
 */
#include "game/enemies/enemy_spawn_and_reward.h"

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/random.h"

void EnemySpawnAndReward::start() { invokeRepeating(&EnemySpawnAndReward::SpawnEnemy, 0.0f, spawnInterval); }

void EnemySpawnAndReward::SpawnEnemy() {
  // With maxEnemies at 10 and no call to EnemyDestroyed(), the eleventh call stops here. The timer
  // keeps running, so a lowered count would let the next call spawn again.
  if (currentEnemyCount >= maxEnemies) return;
  engine::GameObject* tmpl = enemyPrefab.get();
  if (!tmpl) {
    // The call repeats every spawnInterval; the flag limits the error to one log line.
    if (!reportedNoTemplate_) {
      reportedNoTemplate_ = true;
      engine::Log::error("EnemySpawnAndReward on '{}': enemyPrefab is not set; it spawns nothing", name());
    }
    return;
  }
  // Each axis is drawn on its own, so equal y values in both corners keep the enemies at one
  // height. The point is not tested against the ground or other objects.
  const engine::Vector3 position{engine::Random::range(spawnAreaMin.x, spawnAreaMax.x),
                                 engine::Random::range(spawnAreaMin.y, spawnAreaMax.y),
                                 engine::Random::range(spawnAreaMin.z, spawnAreaMax.z)};
  engine::instantiate(*tmpl, position, engine::Quaternion::identity());
  ++currentEnemyCount;
}

void EnemySpawnAndReward::SpawnPowerUp(const engine::Vector3& deathPosition) {
  if (engine::GameObject* tmpl = powerUpPrefab.get())
    engine::instantiate(*tmpl, deathPosition, engine::Quaternion::identity());
}

void EnemySpawnAndReward::reflect(engine::TypeBuilder<EnemySpawnAndReward>& t) {
  t.field("enemyPrefab", &EnemySpawnAndReward::enemyPrefab);
  t.field("powerUpPrefab", &EnemySpawnAndReward::powerUpPrefab);
  t.field("spawnInterval", &EnemySpawnAndReward::spawnInterval);
  t.field("maxEnemies", &EnemySpawnAndReward::maxEnemies);
  t.field("spawnAreaMin", &EnemySpawnAndReward::spawnAreaMin);
  t.field("spawnAreaMax", &EnemySpawnAndReward::spawnAreaMax);
  t.field("currentEnemyCount", &EnemySpawnAndReward::currentEnemyCount);
  t.op("SpawnEnemy", &EnemySpawnAndReward::SpawnEnemy);
  t.op("EnemyDestroyed", &EnemySpawnAndReward::EnemyDestroyed);
}
