#include "game/enemies/enemy_types.h"

#include "engine/core/reflection.h"
#include "game/enemies/enemies_health.h"
#include "game/enemies/enemy_ai.h"
#include "game/enemies/enemy_auto_despawn.h"
#include "game/enemies/enemy_damage.h"
#include "game/enemies/enemy_death_spawn_refill.h"
#include "game/enemies/enemy_health.h"
#include "game/enemies/enemy_spawner_death_spawn.h"
#include "game/enemies/hit_box.h"
#include "game/enemies/hitbox.h"
#include "game/enemies/loo_at_player.h"
#include "game/enemies/mini_hollow_projectile.h"
#include "game/enemies/rag_doll_manager.h"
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
}
