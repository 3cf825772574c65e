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

void registerEnemyHitTypes() {
  auto& registry = engine::TypeRegistry::instance();
  registry.add<EnemiesHealth, engine::Behaviour>("EnemiesHealth");
  registry.add<EnemyDamage, engine::Behaviour>("EnemyDamage");
  registry.add<Hitbox, engine::Component>("Hitbox");
  registry.add<Scifi_HitBox, engine::Component>("Scifi_HitBox");
}

void registerEnemyTypes() {
  registerEnemyHitTypes();
  auto& registry = engine::TypeRegistry::instance();
  registry.add<RagDollManager, engine::Behaviour>("RagDollManager");
  registry.add<EnemyHealth, engine::Behaviour>("EnemyHealth");
  registry.add<HitBox, engine::Component>("HitBox");
  registry.add<EnemyAI, engine::Behaviour>("EnemyAI");
  registry.add<EnemyDeath_SpawnRefill, engine::Behaviour>("EnemyDeath_SpawnRefill");
  registry.add<EnemySpawner_DeathSpawn, engine::Behaviour>("EnemySpawner_DeathSpawn");
  registry.add<EnemyAutoDespawn, engine::Behaviour>("EnemyAutoDespawn");
  registry.add<SoliderEnemyAi, engine::Behaviour>("SoliderEnemyAi");
  registry.add<LooATPLayer, engine::Behaviour>("LooATPLayer");
  registry.add<MiniHollowProjectile, engine::Behaviour>("MiniHollowProjectile");
  registry.add<EnemyAIScript, engine::Behaviour>("EnemyAIScript");
  registry.add<EnemyProjectile, engine::Behaviour>("EnemyProjectile");
  registry.add<PlayerDetection, engine::Behaviour>("PlayerDetection");
  registry.add<EnemyMovement, engine::Behaviour>("EnemyMovement");
  registry.add<EnemyShooting, engine::Behaviour>("EnemyShooting");
  registry.add<Enemy, engine::Behaviour>("Enemy");
  registry.add<EnemySpawnAndReward, engine::Behaviour>("EnemySpawnAndReward");
  registry.add<RandomEnemies, engine::Behaviour>("RandomEnemies");
  registry.add<RespawnEnemies, engine::Behaviour>("RespawnEnemies");
  registry.add<EnemySpawnTrigger, engine::Behaviour>("EnemySpawnTrigger");
  registry.add<AgentGaitSync, engine::Behaviour>("AgentGaitSync");
  registerMeleeStateBehaviours();
}
