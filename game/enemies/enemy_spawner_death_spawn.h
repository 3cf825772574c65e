// EnemySpawner_DeathSpawn: keeps a drawn number of enemies alive around the player while the
// player is inside the spawner's area. Every spawnInterval seconds (the first time at once) it
// tries to spawn: with the player inside the area (x and z between the boundary corners, edges
// included) and fewer than `Enemies` of its own enemies alive, it draws up to 10 points on a
// ring around the player — inside a disc of spawnRadius, at least minSpawnDistance from the
// player in 3D, inside the area inset by boundaryBuffer — and creates one of enemyPrefabs (drawn
// at random) at the first that fits. With the defaults the ring is 20..22 m wide, so most tries
// fail and the next attempt comes an interval later.
//
// Each enemy's death notifier (EnemyDeath_SpawnRefill) links back here: a death or a removal
// lowers currentEnemyCount once, so the next attempt replaces it, and a death may drop one of
// powerUpPrefabs where the enemy died, powerUpSpawnDelay seconds later (only when the gun in
// hand has a missing count above 0 and even). In a labyrinth a ring point can fall inside a
// wall block: once the level has a navigation mesh, a point with no mesh right under it counts
// as a failed try too, so enemies appear only where they can walk.
//
// Bad data is logged once and the spawner stays idle: no playerTransform (the error below), an
// empty enemyPrefabs list (no spawns), an empty powerUpPrefabs list (no drops).
//
// Lifecycle: starts before its first frame — or when first enabled, since a spawn trigger may
// switch it on later; Enemies is drawn once per start. Main thread only.
#pragma once

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/reflection.h"
#include "engine/core/routine.h"
#include "engine/math/vector3.h"

#include <vector>

namespace engine {
class GameObject;
}

class EnemySpawner_DeathSpawn : public engine::Behaviour {
 public:
  static constexpr int kSpawnTries = 10;
  static constexpr float kPowerUpLift = 1.0f;          // metres above the place of death
  static constexpr float kMeshProbe = 2.0f;            // metres searched for mesh at a point
  static constexpr float kMeshHorizontalSlack = 0.5f;  // how far off a point the mesh may be

  int Enemies = 0;  // spawned enemies allowed alive at once, drawn at start
  engine::Ref<engine::Transform> playerTransform;
  std::vector<engine::Ref<engine::GameObject>> enemyPrefabs;
  std::vector<engine::Ref<engine::GameObject>> powerUpPrefabs;
  float spawnInterval = 2.0f;      // seconds
  float spawnRadius = 22.0f;       // metres
  float minSpawnDistance = 20.0f;  // metres, in 3D
  float spawnHeight = 4.8f;        // world height of spawned enemies
  engine::Vector3 spawnBoundaryUpperR{};
  engine::Vector3 spawnBoundaryLowerL{};
  float boundaryBuffer = 0.0f;     // metres
  float powerUpSpawnDelay = 4.0f;  // seconds
  int minEnemies = 0;              // inclusive
  int maxEnemies = 0;              // exclusive
  int currentEnemyCount = 0;       // spawned enemies counted as alive

  // The periodic spawn attempt (run by name every spawnInterval).
  void SpawnEnemy();
  // A point on the ring inside the area, or the zero vector after 10 failed tries.
  engine::Vector3 GetValidSpawnPosition();
  // The delayed power-up drop of one death (a routine on the spawner, so it outlives the body).
  engine::Routine SpawnPowerUpWithDelay(engine::Vector3 deathPosition);
  // Lowers currentEnemyCount by one (no caller in code: reachable by name).
  void EnemyDestroyed();

  void start() override;

  static constexpr const char* kTypeName = "EnemySpawner_DeathSpawn";
  static void reflect(engine::TypeBuilder<EnemySpawner_DeathSpawn>& t);

 private:
  bool playerInsideArea(const engine::Vector3& p) const;
  bool hasMeshUnder(const engine::Vector3& p) const;
  bool reportedNoEnemies_ = false;
  bool reportedNoPowerUps_ = false;
};
