// EnemySpawnAndReward: the simple spawner. Every spawnInterval seconds (the first time at once)
// it creates a copy of enemyPrefab at a random point of the box between spawnAreaMin and
// spawnAreaMax, until it has created maxEnemies in all. Its enemies carry no link back, so the
// count only rises: after maxEnemies spawns it stops for good. SpawnPowerUp and EnemyDestroyed
// are there for scene bindings (nothing in code calls them). Main thread only.
#pragma once

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/reflection.h"
#include "engine/math/vector3.h"

namespace engine {
class GameObject;
}

class EnemySpawnAndReward : public engine::Behaviour {
 public:
  engine::Ref<engine::GameObject> enemyPrefab;
  engine::Ref<engine::GameObject> powerUpPrefab;
  float spawnInterval = 2.0f;  // seconds
  int maxEnemies = 10;
  engine::Vector3 spawnAreaMin{};
  engine::Vector3 spawnAreaMax{};
  int currentEnemyCount = 0;

  void SpawnEnemy();
  // A copy of powerUpPrefab at the given place, no rotation.
  void SpawnPowerUp(const engine::Vector3& deathPosition);
  void EnemyDestroyed() { --currentEnemyCount; }

  void start() override;

  static constexpr const char* kTypeName = "EnemySpawnAndReward";
  static void reflect(engine::TypeBuilder<EnemySpawnAndReward>& t);

 private:
  bool reportedNoTemplate_ = false;
};
