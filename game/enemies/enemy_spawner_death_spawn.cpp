/*
 * Fills the surroundings of the player with enemies on a repeating timer and turns some deaths
 * into power-up drops. SpawnEnemy() passes several gates (player inside the area, count below
 * Enemies, templates present, a place found) before it creates one enemy. That enemy receives a
 * callback and a link to this spawner: its notifier uses the callback to start the drop routine
 * and the link to lower currentEnemyCount, which frees a slot for a later spawn.
 */
#include "game/enemies/enemy_spawner_death_spawn.h"

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/nav/nav_mesh.h"
#include "game/enemies/enemy_death_spawn_refill.h"
#include "game/weapons/gun_script.h"
#include "game/weapons/pistol_gun_script.h"
#include "game/weapons/sniper_gun_script.h"
#include "game/weapons/weapon_controller.h"

#include <cmath>

using engine::Vector3;

void EnemySpawner_DeathSpawn::start() {
  // Returning here means the timer is never scheduled, so assigning the player after this point
  // does not start the spawning.
  if (!playerTransform) {
    engine::Log::error("Player Transform is not assigned in EnemySpawner_DeathSpawn!");
    return;
  }
  invokeRepeating(&EnemySpawner_DeathSpawn::SpawnEnemy, 0.0f, spawnInterval);
  // The limit on live enemies is drawn once and replaces any value set in the scene; later spawns
  // do not redraw it.
  Enemies = engine::Random::range(minEnemies, maxEnemies);
}

// Compares x and z only, so height does not matter, and a point exactly on the boundary counts as
// inside.
bool EnemySpawner_DeathSpawn::playerInsideArea(const Vector3& p) const {
  return !(p.x < spawnBoundaryLowerL.x || p.x > spawnBoundaryUpperR.x || p.z < spawnBoundaryLowerL.z ||
           p.z > spawnBoundaryUpperR.z);
}

void EnemySpawner_DeathSpawn::SpawnEnemy() {
  engine::Transform* player = playerTransform.get();
  if (!player) return;
  if (!playerInsideArea(player->position())) return;
  // Compares live enemies, not the total created: with Enemies at 5, a sixth can come only after
  // one has left the count.
  if (currentEnemyCount >= Enemies) return;
  if (enemyPrefabs.empty()) {
    if (!reportedNoEnemies_) {
      reportedNoEnemies_ = true;
      engine::Log::error(
          "EnemySpawner_DeathSpawn on '{}': enemyPrefabs is empty; add at least one enemy template. "
          "It spawns nothing",
          name());
    }
    return;
  }

  const Vector3 position = GetValidSpawnPosition();
  // A zero vector is how GetValidSpawnPosition() reports failure. The squared limit 1e-10 means a
  // length below 0.00001, so a real place at the world origin is skipped as well. The next timer
  // call tries again.
  if (position.sqrMagnitude() < 1e-10f) return;

  // The upper bound is exclusive, so with three templates the index is 0, 1 or 2. The list must
  // not be empty, which the test above ensures.
  const auto& chosen =
      enemyPrefabs[static_cast<size_t>(engine::Random::range(0, static_cast<int>(enemyPrefabs.size())))];
  engine::GameObject* tmpl = chosen.get();
  if (!tmpl) {
    engine::Log::error("EnemySpawner_DeathSpawn on '{}': an entry of enemyPrefabs is empty or missing",
                       name());
    return;
  }
  engine::GameObject* enemy = engine::instantiate(*tmpl, position, engine::Quaternion::identity());
  if (!enemy) return;
  // The template needs the notifier on its root object: it is what lowers the count at death and
  // triggers the drop.
  if (auto* notifier = enemy->getComponent<EnemyDeath_SpawnRefill>()) {
    // An enemy can outlive its spawner, so the callback resolves a Ref instead of keeping a bare
    // pointer.
    engine::Ref<EnemySpawner_DeathSpawn> self(this);
    notifier->onDeath.push_back([self](const Vector3& deathPosition) {
      if (EnemySpawner_DeathSpawn* spawner = self.get())
        spawner->startRoutine(spawner->SpawnPowerUpWithDelay(deathPosition));
    });
    notifier->spawner = this;
  }
  ++currentEnemyCount;
}

bool EnemySpawner_DeathSpawn::hasMeshUnder(const Vector3& p) const {
  if (!engine::NavMesh::isReady()) return true;  // nothing to check against (no mesh in this scene)
  // The nearest mesh point may lie off to the side, for example beyond a wall edge. Only its
  // horizontal offset is limited, as spawnHeight need not match the height of the mesh; squares
  // are compared to avoid a square root.
  const auto hit = engine::NavMesh::samplePosition(p, kMeshProbe, engine::NavMesh::AllAreas);
  if (!hit) return false;
  const float dx = hit->position.x - p.x;
  const float dz = hit->position.z - p.z;
  return dx * dx + dz * dz <= kMeshHorizontalSlack * kMeshHorizontalSlack;
}

// Draws random points in a disc around the player and returns the first that passes the distance,
// boundary and mesh tests. After kSpawnTries misses it returns the zero vector.
Vector3 EnemySpawner_DeathSpawn::GetValidSpawnPosition() {
  engine::Transform* player = playerTransform.get();
  if (!player) return Vector3{};
  const Vector3 centre = player->position();
  for (int attempt = 0; attempt < kSpawnTries; ++attempt) {
    const engine::Vector2 disc = engine::Random::insideUnitCircle();
    const Vector3 candidate{centre.x + disc.x * spawnRadius, spawnHeight, centre.z + disc.y * spawnRadius};
    // This distance includes height: 4 m to the side and 3 m above the player counts as 5 m.
    if (Vector3::distance(candidate, centre) < minSpawnDistance) continue;
    // The buffer shrinks the area on each side: limits of -20 and 20 with a buffer of 2 accept -18
    // to 18. A buffer of more than half the width accepts nothing.
    const bool insideX = candidate.x >= spawnBoundaryLowerL.x + boundaryBuffer &&
                         candidate.x <= spawnBoundaryUpperR.x - boundaryBuffer;
    const bool insideZ = candidate.z >= spawnBoundaryLowerL.z + boundaryBuffer &&
                         candidate.z <= spawnBoundaryUpperR.z - boundaryBuffer;
    if (insideX && insideZ && hasMeshUnder(candidate)) return candidate;
  }
  return Vector3{};
}

namespace {

// The missing count of the gun in hand; 0 when that gun is not in the level.
int currentGunMissingAmmo() {
  // Index values other than 1 and 2 are treated as the pistol.
  switch (WeaponController::currentWeaponIndex.get()) {
    case 1:
      if (Gun_Script* rifle = Gun_Script::Instance.get().get()) return rifle->GetAmmo;
      return 0;
    case 2:
      if (SniperGun_Script* sniper = SniperGun_Script::Instance.get().get()) return sniper->GetAmmo;
      return 0;
    default:
      if (PistolGun_Script* pistol = PistolGun_Script::Instance.get().get()) return pistol->GetAmmo;
      return 0;
  }
}

}  // namespace

// The position is taken by value because the routine goes on after the wait, when the caller's
// reference may no longer be valid.
engine::Routine EnemySpawner_DeathSpawn::SpawnPowerUpWithDelay(Vector3 deathPosition) {
  // Read at the moment of death, not when the drop comes.
  const int missing = currentGunMissingAmmo();
  // Only a positive even count earns a drop: 0 and 3 end here, 2 and 4 go on.
  if (missing < 1 || missing % 2 != 0) co_return;
  co_await engine::wait(powerUpSpawnDelay);
  if (powerUpPrefabs.empty()) {
    if (!reportedNoPowerUps_) {
      reportedNoPowerUps_ = true;
      engine::Log::error(
          "EnemySpawner_DeathSpawn on '{}': powerUpPrefabs is empty; add at least one power-up "
          "template. It drops nothing",
          name());
    }
    co_return;
  }
  // Drawn after the wait, so changes made to the list in the meantime count. An empty entry drops
  // nothing.
  const auto& chosen =
      powerUpPrefabs[static_cast<size_t>(engine::Random::range(0, static_cast<int>(powerUpPrefabs.size())))];
  if (engine::GameObject* tmpl = chosen.get())
    engine::instantiate(*tmpl, deathPosition + Vector3::up() * kPowerUpLift, engine::Quaternion::identity());
}

// Lowers the count with no check of its own. Do not call it for an enemy whose notifier also
// releases it, or that enemy is subtracted twice.
void EnemySpawner_DeathSpawn::EnemyDestroyed() { --currentEnemyCount; }

void EnemySpawner_DeathSpawn::reflect(engine::TypeBuilder<EnemySpawner_DeathSpawn>& t) {
  t.field("Enemies", &EnemySpawner_DeathSpawn::Enemies);
  t.field("playerTransform", &EnemySpawner_DeathSpawn::playerTransform);
  t.field("enemyPrefabs", &EnemySpawner_DeathSpawn::enemyPrefabs);
  t.field("powerUpPrefabs", &EnemySpawner_DeathSpawn::powerUpPrefabs);
  t.field("spawnInterval", &EnemySpawner_DeathSpawn::spawnInterval);
  t.field("spawnRadius", &EnemySpawner_DeathSpawn::spawnRadius);
  t.field("minSpawnDistance", &EnemySpawner_DeathSpawn::minSpawnDistance);
  t.field("spawnHeight", &EnemySpawner_DeathSpawn::spawnHeight);
  t.field("spawnBoundaryUpperR", &EnemySpawner_DeathSpawn::spawnBoundaryUpperR);
  t.field("spawnBoundaryLowerL", &EnemySpawner_DeathSpawn::spawnBoundaryLowerL);
  t.field("boundaryBuffer", &EnemySpawner_DeathSpawn::boundaryBuffer);
  t.field("powerUpSpawnDelay", &EnemySpawner_DeathSpawn::powerUpSpawnDelay);
  t.field("minEnemies", &EnemySpawner_DeathSpawn::minEnemies);
  t.field("maxEnemies", &EnemySpawner_DeathSpawn::maxEnemies);
  t.field("currentEnemyCount", &EnemySpawner_DeathSpawn::currentEnemyCount);
  t.op("SpawnEnemy", &EnemySpawner_DeathSpawn::SpawnEnemy);
  t.op("EnemyDestroyed", &EnemySpawner_DeathSpawn::EnemyDestroyed);
}
