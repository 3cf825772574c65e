// EnemyDeath_SpawnRefill: the death notifier on the root of an enemy. When the enemy dies its
// health calls Die(): the onDeath subscribers (the spawner's power-up drop) hear where it died,
// the spawner that made it counts one live enemy fewer, and the body is removed 4 s later.
//
// An enemy leaves its spawner's count exactly once: a second Die(), or the idle despawn of a
// body that already died (ReleaseFromSpawner), no longer lowers it. Main thread only.
#pragma once

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/reflection.h"
#include "engine/math/vector3.h"

#include <functional>
#include <vector>

class EnemySpawner_DeathSpawn;

class EnemyDeath_SpawnRefill : public engine::Behaviour {
 public:
  static constexpr float kBodyRemovalDelay = 4.0f;  // seconds of game time after the death

  // Subscribers called with the enemy's position at its death (set in code by the spawner).
  std::vector<std::function<void(const engine::Vector3&)>> onDeath;
  // The spawner that created this enemy; empty for enemies placed by hand.
  engine::Ref<EnemySpawner_DeathSpawn> spawner;

  // The enemy died: tell the subscribers, leave the spawner's count, remove the body in 4 s.
  void Die();
  // Lowers the spawner's count unless this enemy already left it; true when it lowered it.
  bool ReleaseFromSpawner();
  // Whether this enemy has already left its spawner's count (by death or removal).
  bool releasedFromSpawner() const { return released_; }

  static constexpr const char* kTypeName = "EnemyDeath_SpawnRefill";
  static void reflect(engine::TypeBuilder<EnemyDeath_SpawnRefill>& t);

 private:
  bool released_ = false;
};
