/*
 * Ages two timers every frame and removes the enemy once it is idle for too long or too far from
 * the player. start() fills in the references and zeroes the timers; update() decides;
 * DespawnEnemy() does the removal.
 */
#include "game/enemies/enemy_auto_despawn.h"

#include "engine/core/engine.h"
#include "game/enemies/enemy_death_spawn_refill.h"

void EnemyAutoDespawn::start() {
  if (!player) {
    if (engine::GameObject* p = engine::findWithTag("Player")) player = &p->transform();
  }
  idleTimer = 0.0f;
  // At 0 the first update() already measures the distance instead of waiting one checkInterval.
  checkTimer = 0.0f;
  deathSpawn = getComponent<EnemyDeath_SpawnRefill>();
}

void EnemyAutoDespawn::update() {
  const float dt = engine::Time::deltaTime();
  checkTimer -= dt;
  idleTimer += dt;
  if (checkTimer <= 0.0f) {
    checkTimer = checkInterval;
    if (engine::Transform* target = player.get()) {
      if (engine::Vector3::distance(transform().position(), target->position()) > maxDistance) {
        // Leaving here keeps the idle test below from calling DespawnEnemy() a second time in the
        // same frame.
        DespawnEnemy();
        return;
      }
    }
  }
  if (idleTimer >= maxIdleTime) DespawnEnemy();
}

void EnemyAutoDespawn::DespawnEnemy() {
  // The count is released before the object goes, as destruction itself does not lower it here.
  if (EnemyDeath_SpawnRefill* notifier = deathSpawn.get()) notifier->ReleaseFromSpawner();
  engine::destroy(gameObject());
}

void EnemyAutoDespawn::reflect(engine::TypeBuilder<EnemyAutoDespawn>& t) {
  t.field("player", &EnemyAutoDespawn::player);
  t.field("deathSpawn", &EnemyAutoDespawn::deathSpawn);
  t.field("checkInterval", &EnemyAutoDespawn::checkInterval);
  t.field("maxDistance", &EnemyAutoDespawn::maxDistance);
  t.field("maxIdleTime", &EnemyAutoDespawn::maxIdleTime);
  t.field("idleTimer", &EnemyAutoDespawn::idleTimer);
  t.field("checkTimer", &EnemyAutoDespawn::checkTimer);
  t.op("OnPlayerSpottedOrAttacked", &EnemyAutoDespawn::OnPlayerSpottedOrAttacked);
  t.op("DespawnEnemy", &EnemyAutoDespawn::DespawnEnemy);
}
