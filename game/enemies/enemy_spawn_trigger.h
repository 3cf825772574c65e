// EnemySpawnTrigger: a trigger volume that switches a death-triggered spawner on when a collider
// tagged "Player" enters it (every entry; an active spawner stays as it is). The spawner waits
// disabled in the scene until then and starts spawning on its first enabled frame. Other
// colliders are ignored. Main thread only.
#pragma once

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/reflection.h"

class EnemySpawner_DeathSpawn;

class EnemySpawnTrigger : public engine::Behaviour {
 public:
  engine::Ref<EnemySpawner_DeathSpawn> randomEnemies;

  void onTriggerEnter(engine::Collider& other) override;

  static constexpr const char* kTypeName = "EnemySpawnTrigger";
  static void reflect(engine::TypeBuilder<EnemySpawnTrigger>& t);
};
