/*
 * Spreads hit zones over the body and keeps its health. start() links each zone back to this
 * component; TakeDamage() subtracts until health reaches 0 or less, then EnemyDie() starts the
 * ragdoll.
 */
#include "game/enemies/enemy_health.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/physics/rigidbody.h"
#include "game/enemies/hit_box.h"
#include "game/enemies/rag_doll_manager.h"

void EnemyHealth::start() {
  // A manager on the same object replaces the one set in the scene; otherwise the set one stays.
  if (RagDollManager* doll = getComponent<RagDollManager>()) dollManager = doll;
  for (engine::Rigidbody* body : gameObject().getComponentsInChildren<engine::Rigidbody>()) {
    HitBox* zone = body->gameObject().addComponent<HitBox>();
    zone->enemyHealth = this;
  }
}

void EnemyHealth::TakeDamage(float damage) {
  // Written as a negation so that a NaN health is refused as well.
  if (!(health > 0.0f)) return;
  health -= damage;
  if (health <= 0.0f)
    EnemyDie();
  else
    engine::Log::info("Hit");
}

void EnemyHealth::EnemyDie() {
  if (RagDollManager* doll = dollManager.get())
    doll->Die();
  else
    engine::Log::warning("EnemyHealth on '{}': dollManager is not set; the body does not ragdoll", name());
  engine::Log::info("Enemy Death");
}

void EnemyHealth::reflect(engine::TypeBuilder<EnemyHealth>& t) {
  t.field("health", &EnemyHealth::health);
  t.field("dollManager", &EnemyHealth::dollManager);
  t.op("TakeDamage", &EnemyHealth::TakeDamage);
  t.op("EnemyDie", &EnemyHealth::EnemyDie);
}
