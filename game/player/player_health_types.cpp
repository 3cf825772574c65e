/*
 * Adds the health and lives components to the shared type registry, each with Behaviour as its
 * base. A new component of this group needs its own line here.
 */
#include "game/player/player_health_types.h"

#include "engine/core/reflection.h"
#include "game/player/health.h"
#include "game/player/health_bar.h"
#include "game/player/player_manager.h"
#include "game/player/players_lives.h"
#include "game/player/respawning_system.h"

void registerPlayerHealthTypes() {
  auto& r = engine::TypeRegistry::instance();
  r.add<PlayerManager, engine::Behaviour>();
  r.add<HealthBar, engine::Behaviour>();
  r.add<Health, engine::Behaviour>();
  r.add<RespawningSystem, engine::Behaviour>();
  r.add<PlayersLives, engine::Behaviour>();
}
