/*
 * Runs one routine from start() that draws a round count, then alternates between dropping a pair
 * of enemies and waiting. The positions and counters are reflected fields rather than locals, so
 * the latest round's values stay readable on the component. Each template goes through drop() on
 * its own, so a missing one does not hold back the other.
 */
#include "game/enemies/random_enemies.h"

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/random.h"

void RandomEnemies::start() { startRoutine(EnemyDrop()); }

engine::Routine RandomEnemies::EnemyDrop() {
  // With Min_Number 2 and Max_Number 5 the draw gives 2, 3 or 4 rounds.
  EnemyNumber = engine::Random::range(Min_Number, Max_Number);
  // enemyCount is not reset here, so a value set beforehand counts as rounds already done: 1 with
  // an EnemyNumber of 3 leaves two rounds.
  while (enemyCount < EnemyNumber) {
    xPos = engine::Random::range(bottomLeft_xLine, upperRight_xLine);
    zPos = engine::Random::range(bottomLeft_zLine, upperRight_zLine);
    xPosi = engine::Random::range(bottomLeft_xLine, upperRight_xLine);
    zPosi = engine::Random::range(bottomLeft_zLine, upperRight_zLine);
    drop(enemy_Skeleton, xPos, zPos, "enemy_Skeleton");
    drop(enemy_M_Skeleton, xPosi, zPosi, "enemy_M_Skeleton");
    co_await engine::wait(kRoundInterval);
    // Counted after the wait, so the routine ends one interval after its last drop: three rounds
    // drop at 0, 10 and 20 s and end at 30 s.
    ++enemyCount;
  }
}

void RandomEnemies::drop(const engine::Ref<engine::GameObject>& tmpl, int x, int z, const char* field) {
  engine::GameObject* original = tmpl.get();
  if (!original) {
    // One flag serves both templates: when both are missing, only enemy_Skeleton, the first one
    // tried, is named in the log.
    if (!reported_) {
      reported_ = true;
      engine::Log::error("RandomEnemies on '{}': {} is not set; those drops are skipped", name(), field);
    }
    return;
  }
  engine::instantiate(*original, {static_cast<float>(x), yPos, static_cast<float>(z)},
                      engine::Quaternion::identity());
}

void RandomEnemies::reflect(engine::TypeBuilder<RandomEnemies>& t) {
  t.field("enemy_Skeleton", &RandomEnemies::enemy_Skeleton);
  t.field("enemy_M_Skeleton", &RandomEnemies::enemy_M_Skeleton);
  t.field("xPosi", &RandomEnemies::xPosi);
  t.field("xPos", &RandomEnemies::xPos);
  t.field("yPos", &RandomEnemies::yPos);
  t.field("zPosi", &RandomEnemies::zPosi);
  t.field("zPos", &RandomEnemies::zPos);
  t.field("enemyCount", &RandomEnemies::enemyCount);
  t.field("upperRight_zLine", &RandomEnemies::upperRight_zLine);
  t.field("upperRight_xLine", &RandomEnemies::upperRight_xLine);
  t.field("bottomLeft_xLine", &RandomEnemies::bottomLeft_xLine);
  t.field("bottomLeft_zLine", &RandomEnemies::bottomLeft_zLine);
  t.field("EnemyNumber", &RandomEnemies::EnemyNumber);
  t.field("Min_Number", &RandomEnemies::Min_Number);
  t.field("Max_Number", &RandomEnemies::Max_Number);
}
