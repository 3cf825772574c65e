/*
 * Polls one reference each frame and fills it with a fresh copy when it is empty, so that
 * reference is what decides whether to spawn.
 */
#include "game/enemies/respawn_enemies.h"

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/random.h"

void RespawnEnemies::update() {
  // A body whose removal is already scheduled still counts as there until it is gone.
  if (enemy) return;
  engine::GameObject* tmpl = enemyPrefab.get();
  if (!tmpl) {
    // update() comes back here every frame while the template is missing, so the flag keeps the
    // error from filling the log.
    if (!reported_) {
      reported_ = true;
      engine::Log::error("RespawnEnemies on '{}': enemyPrefab is not set; nothing respawns", name());
    }
    return;
  }
  // Grid lines at 0 and 10 give whole positions from 0 to 9.
  xPos = engine::Random::range(bottomLeft_xLine, upperRight_xLine);
  zPos = engine::Random::range(bottomLeft_zLine, upperRight_zLine);
  // Storing the copy is what stops the next frame from creating another. An enemy already set in
  // this field delays the first spawn until it is gone.
  enemy = engine::instantiate(*tmpl, {static_cast<float>(xPos), yPos, static_cast<float>(zPos)},
                              engine::Quaternion::identity());
}

void RespawnEnemies::reflect(engine::TypeBuilder<RespawnEnemies>& t) {
  t.field("enemyPrefab", &RespawnEnemies::enemyPrefab);
  t.field("enemy", &RespawnEnemies::enemy);
  t.field("xPos", &RespawnEnemies::xPos);
  t.field("yPos", &RespawnEnemies::yPos);
  t.field("zPos", &RespawnEnemies::zPos);
  t.field("upperRight_zLine", &RespawnEnemies::upperRight_zLine);
  t.field("upperRight_xLine", &RespawnEnemies::upperRight_xLine);
  t.field("bottomLeft_xLine", &RespawnEnemies::bottomLeft_xLine);
  t.field("bottomLeft_zLine", &RespawnEnemies::bottomLeft_zLine);
}
