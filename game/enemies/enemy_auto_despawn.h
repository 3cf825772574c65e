// EnemyAutoDespawn: removes an enemy that has been left alone too long (maxIdleTime without a
// fight) or that the player has left far behind (more than maxDistance at a check every
// checkInterval seconds), and takes it out of its spawner's count. Fighting resets idleTimer:
// every hit the enemy takes and every attack it makes sets it to 0.
//
// A body that already died has left its spawner's count through its death notifier; removing it
// early does not lower the count again. Lifecycle: found by the enemy's health on each hit;
// per-frame checks from the first frame on. Main thread only.
#pragma once

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/reflection.h"

class EnemyDeath_SpawnRefill;

class EnemyAutoDespawn : public engine::Behaviour {
 public:
  engine::Ref<engine::Transform> player;           // found by the tag "Player" at start when not set
  engine::Ref<EnemyDeath_SpawnRefill> deathSpawn;  // taken from the same object at start
  float checkInterval = 2.0f;                      // seconds between distance checks
  float maxDistance = 40.0f;                       // metres
  float maxIdleTime = 60.0f;                       // seconds without a fight
  float idleTimer = 0.0f;                          // seconds since the enemy last fought
  float checkTimer = 0.0f;                         // seconds to the next distance check

  // Resets the idle time (no caller in code: reachable by name).
  void OnPlayerSpottedOrAttacked() { idleTimer = 0.0f; }
  // Removes the enemy now, leaving its spawner's count if it has not left it yet.
  void DespawnEnemy();

  void start() override;
  void update() override;

  static constexpr const char* kTypeName = "EnemyAutoDespawn";
  static void reflect(engine::TypeBuilder<EnemyAutoDespawn>& t);
};
