/*
 * Makes the enemy classes known to the engine's reflection registry, each paired with the engine
 * base it derives from. The work is split in two: a small set covering hit zones and the health
 * they feed, and the full set, which runs the small one first and then adds the rest. The animator
 * state behaviours go through a registration call of their own at the end, because they live in a
 * different registry.
 */
#include "game/enemies/enemy_types.h"

#include "engine/core/reflection.h"
#include "game/enemies/agent_gait_sync.h"
#include "game/enemies/enemies_health.h"
#include "game/enemies/enemy.h"
#include "game/enemies/enemy_ai.h"
#include "game/enemies/enemy_ai_script.h"
#include "game/enemies/enemy_auto_despawn.h"
#include "game/enemies/enemy_damage.h"
#include "game/enemies/enemy_death_spawn_refill.h"
#include "game/enemies/enemy_health.h"
#include "game/enemies/enemy_movement.h"
#include "game/enemies/enemy_projectile.h"
#include "game/enemies/enemy_shooting.h"
#include "game/enemies/enemy_spawn_and_reward.h"
#include "game/enemies/enemy_spawn_trigger.h"
#include "game/enemies/enemy_spawner_death_spawn.h"
#include "game/enemies/hit_box.h"
#include "game/enemies/hitbox.h"
#include "game/enemies/loo_at_player.h"
#include "game/enemies/melee_state_behaviours.h"
#include "game/enemies/mini_hollow_projectile.h"
#include "game/enemies/player_detection.h"
#include "game/enemies/rag_doll_manager.h"
#include "game/enemies/random_enemies.h"
#include "game/enemies/respawn_enemies.h"
#include "game/enemies/scifi_hitbox.h"
#include "game/enemies/solider_enemy_ai.h"

// Usable alone where only the guns' targets are needed. The full registration calls it too, so a
// caller picks one of the two functions; calling both would add these four types twice.
void registerEnemyHitTypes() {
  auto& registry = engine::TypeRegistry::instance();
  registry.add<EnemiesHealth, engine::Behaviour>();
  registry.add<EnemyDamage, engine::Behaviour>();
  registry.add<Hitbox, engine::Component>();
  registry.add<Scifi_HitBox, engine::Component>();
}

void registerEnemyTypes() {
  registerEnemyHitTypes();
  auto& registry = engine::TypeRegistry::instance();
  registry.add<RagDollManager, engine::Behaviour>();
  registry.add<EnemyHealth, engine::Behaviour>();
  // HitBox and the Hitbox added above differ only in the case of one letter but are separate
  // types: this one links to EnemyHealth, the other to EnemiesHealth.
  registry.add<HitBox, engine::Component>();
  registry.add<EnemyAI, engine::Behaviour>();
  registry.add<EnemyDeath_SpawnRefill, engine::Behaviour>();
  registry.add<EnemySpawner_DeathSpawn, engine::Behaviour>();
  registry.add<EnemyAutoDespawn, engine::Behaviour>();
  registry.add<SoliderEnemyAi, engine::Behaviour>();
  registry.add<LooATPLayer, engine::Behaviour>();
  registry.add<MiniHollowProjectile, engine::Behaviour>();
  registry.add<EnemyAIScript, engine::Behaviour>();
  registry.add<EnemyProjectile, engine::Behaviour>();
  registry.add<PlayerDetection, engine::Behaviour>();
  registry.add<EnemyMovement, engine::Behaviour>();
  registry.add<EnemyShooting, engine::Behaviour>();
  registry.add<Enemy, engine::Behaviour>();
  registry.add<EnemySpawnAndReward, engine::Behaviour>();
  registry.add<RandomEnemies, engine::Behaviour>();
  registry.add<RespawnEnemies, engine::Behaviour>();
  registry.add<EnemySpawnTrigger, engine::Behaviour>();
  registry.add<AgentGaitSync, engine::Behaviour>();
  registerMeleeStateBehaviours();
}
