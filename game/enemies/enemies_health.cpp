#include "game/enemies/enemies_health.h"

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/nav/nav_mesh_agent.h"
#include "engine/physics/physics.h"
#include "game/enemies/blood_decal.h"
#include "game/enemies/enemy_ai.h"
#include "game/enemies/enemy_auto_despawn.h"
#include "game/enemies/enemy_death_spawn_refill.h"
#include "game/enemies/rag_doll_manager.h"
#include "game/shop/in_game_buy.h"

void payKillReward(const engine::Ref<InGameBUY>& gameBuy, const engine::GameObject& enemy) {
  InGameBUY* shop = gameBuy.get();
  if (!shop) shop = engine::findObjectOfType<InGameBUY>();
  if (!shop) {
    engine::Log::warning("'{}' died but the level has no InGameBUY: no kill points are paid", enemy.name());
    return;
  }
  shop->KillPoints();
  shop->Killed_Counts();
}

void EnemiesHealth::start() {
  // The ragdoll sits on the enemy itself; a designer's reference is kept when it does not.
  if (RagDollManager* doll = getComponent<RagDollManager>()) dollManager = doll;
}

void EnemiesHealth::TakeDamage(int damageAmount) {
  if (isDead) return;
  // A fighting enemy is never removed as idle, even by a hit that deals nothing.
  if (auto* despawn = getComponentInParent<EnemyAutoDespawn>()) despawn->idleTimer = 0.0f;
  if (enemyHP <= 0) return;
  enemyHP -= damageAmount;
  // A hit that does not kill sets no animation parameter on a melee enemy.
  if (enemyHP <= 0) Die();
}

void EnemiesHealth::Die() {
  if (isDead) return;
  isDead = true;
  invoke(&EnemiesHealth::EnableDecal, kDecalDelay);
  // Every later step is skipped, with a warning, where a reference is missing, so a badly wired
  // enemy still dies once and pays once.
  // A patrol-chase-attack enemy shot through its hit zones dies the way its own AI dies (the
  // death animation, then removal), so it stops chasing instead of fighting on at 0 health.
  EnemyAI* ai = getComponent<EnemyAI>();
  if (ai && ai->enemyHP > 0) ai->TakeDamage(ai->enemyHP);
  if (RagDollManager* doll = dollManager.get())
    doll->Die();
  else if (!ai)
    engine::Log::warning("EnemiesHealth on '{}': dollManager is not set; the body does not ragdoll", name());
  if (EnemyDeath_SpawnRefill* notifier = enemyDeath_Spawn.get())
    notifier->Die();
  else
    engine::Log::warning("EnemiesHealth on '{}': enemyDeath_Spawn is not set; no spawner is told", name());
  payKillReward(gameBuy, gameObject());
  if (engine::NavMeshAgent* agent = navMesh.get()) agent->setEnabled(false);
}

void EnemiesHealth::EnableDecal() {
  const engine::Vector3 origin = transform().position();
  engine::RaycastHit hit;
  if (engine::Physics::raycast(origin, engine::Vector3::down(), hit, kNearGroundRay) ||
      engine::Physics::raycast(origin + engine::Vector3::up() * kFarGroundLift, engine::Vector3::down(), hit,
                               kFarGroundRay)) {
    SpawnDecal(hit, kDecalLifetime);
  }
}

void EnemiesHealth::SpawnDecal(const engine::RaycastHit& hit, float destroyTime) {
  spawnBloodDecal(DecalObject, hit, destroyTime);
}

void EnemiesHealth::reflect(engine::TypeBuilder<EnemiesHealth>& t) {
  t.field("gameBuy", &EnemiesHealth::gameBuy);
  t.field("navMesh", &EnemiesHealth::navMesh);
  t.field("enemyHP", &EnemiesHealth::enemyHP);
  t.field("dollManager", &EnemiesHealth::dollManager);
  t.field("enemyDeath_Spawn", &EnemiesHealth::enemyDeath_Spawn);
  t.field("DecalObject", &EnemiesHealth::DecalObject);
  t.field("isDead", &EnemiesHealth::isDead);
  t.op("TakeDamage", &EnemiesHealth::TakeDamage);
  t.op("EnableDecal", &EnemiesHealth::EnableDecal);
}
