// EnemySpawner_DeathSpawn: a level area's enemy spawner. It keeps count of the enemies it
// created that are still alive (currentEnemyCount); the enemies' death notifiers and the idle
// despawn lower the count, so the spawner can replace each one that goes. This part holds the
// count that deaths and removals change; the spawning itself comes with the spawn areas.
// Main thread only.
#pragma once

#include "engine/core/component.h"
#include "engine/core/reflection.h"

class EnemySpawner_DeathSpawn : public engine::Behaviour {
 public:
  int currentEnemyCount = 0;  // spawned enemies counted as alive

  // Lowers currentEnemyCount by one (no caller in code: reachable by name).
  void EnemyDestroyed();

  static void reflect(engine::TypeBuilder<EnemySpawner_DeathSpawn>& t);
};
