#include "game/enemies/enemy_types.h"

#include "engine/core/reflection.h"
#include "game/enemies/enemies_health.h"
#include "game/enemies/enemy_damage.h"
#include "game/enemies/hitbox.h"
#include "game/enemies/scifi_hitbox.h"

void registerEnemyHitTypes() {
  auto& registry = engine::TypeRegistry::instance();
  registry.add<EnemiesHealth, engine::Behaviour>("EnemiesHealth");
  registry.add<EnemyDamage, engine::Behaviour>("EnemyDamage");
  registry.add<Hitbox, engine::Component>("Hitbox");
  registry.add<Scifi_HitBox, engine::Component>("Scifi_HitBox");
}
