/*
 * Turns damage points into either a flinch or a single death sequence. TakeDamage() lowers enemyHP
 * and hands over to Die() when it reaches 0 or less; Die() stops the soldier, informs the other
 * components and schedules two later steps, the decal and the removal. isDead is the shared latch
 * that keeps the sequence from running twice.
 */
#include "game/enemies/enemy_damage.h"

#include "engine/anim/animator.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/nav/nav_mesh_agent.h"
#include "engine/physics/physics.h"
#include "game/enemies/blood_decal.h"
#include "game/enemies/enemies_health.h"
#include "game/enemies/enemy_auto_despawn.h"
#include "game/enemies/enemy_death_spawn_refill.h"
#include "game/enemies/loo_at_player.h"
#include "game/enemies/rag_doll_manager.h"
#include "game/enemies/solider_enemy_ai.h"
#include "game/shop/in_game_buy.h"

void EnemyDamage::TakeDamage(int damageAmount) {
  if (isDead) return;
  // Reset before the health test, so the hit counts as a fight even when it takes no points.
  if (auto* despawn = getComponent<EnemyAutoDespawn>()) despawn->idleTimer = 0.0f;
  if (enemyHP <= 0) return;
  // For example, 100 less a hit of 30 leaves 70 and a flinch; a further hit of 80 leaves -10 and
  // goes to Die() with no flinch.
  enemyHP -= damageAmount;
  if (enemyHP <= 0) {
    Die();
    return;
  }
  // The flinch is only a visual: a soldier without an animator still takes the damage.
  if (engine::Animator* a = SciFi_Animation.get()) a->setTrigger("Damage");
}

void EnemyDamage::Die() {
  if (isDead) return;
  // Set before the other components are called, so a call that comes back into TakeDamage() or
  // Die() returns at once.
  isDead = true;
  if (SoliderEnemyAi* ai = AIScript.get()) ai->setEnabled(false);
  if (LooATPLayer* look = Scifi_Look_player.get()) look->setEnabled(false);
  // Missing references skip their step with a warning, so a badly wired soldier still dies once
  // and pays once.
  if (EnemyDeath_SpawnRefill* notifier = enemyDeath_Spawn.get())
    notifier->Die();
  else
    engine::Log::warning("EnemyDamage on '{}': enemyDeath_Spawn is not set; no spawner is told", name());
  // The delay must stay shorter than both body removals, 4 s by the notifier and 15 s below,
  // because EnableDecal() reads this object's transform.
  invoke(&EnemyDamage::EnableDecal, kDecalDelay);
  if (RagDollManager* doll = dollManager.get())
    doll->Die();
  else
    engine::Log::warning("EnemyDamage on '{}': dollManager is not set; the body does not ragdoll", name());
  payKillReward(gameBuy, gameObject());
  if (engine::NavMeshAgent* agent = navMesh.get()) agent->setEnabled(false);
  engine::destroy(gameObject(), kBodyRemovalDelay);
}

void EnemyDamage::EnableDecal() {
  // From 0.5 m above the body, a 10 m ray reaches 9.5 m below it. With no surface in that span, no
  // decal is laid.
  engine::RaycastHit hit;
  if (engine::Physics::raycast(transform().position() + engine::Vector3::up() * kGroundLift,
                               engine::Vector3::down(), hit, kGroundRay)) {
    spawnBloodDecal(DecalObject, hit, kDecalLifetime);
  }
}

void EnemyDamage::reflect(engine::TypeBuilder<EnemyDamage>& t) {
  t.field("enemyHP", &EnemyDamage::enemyHP);
  t.field("SciFi_Animation", &EnemyDamage::SciFi_Animation);
  t.field("AIScript", &EnemyDamage::AIScript);
  t.field("Scifi_Look_player", &EnemyDamage::Scifi_Look_player);
  t.field("navMesh", &EnemyDamage::navMesh);
  t.field("dollManager", &EnemyDamage::dollManager);
  t.field("gameBuy", &EnemyDamage::gameBuy);
  t.field("enemyDeath_Spawn", &EnemyDamage::enemyDeath_Spawn);
  t.field("DecalObject", &EnemyDamage::DecalObject);
  t.field("isDead", &EnemyDamage::isDead);
  t.op("TakeDamage", &EnemyDamage::TakeDamage);
  t.op("EnableDecal", &EnemyDamage::EnableDecal);
}
