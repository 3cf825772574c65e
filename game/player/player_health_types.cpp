#include "game/player/player_health_types.h"

#include "engine/core/reflection.h"
#include "game/player/health.h"
#include "game/player/health_bar.h"
#include "game/player/player_manager.h"
#include "game/player/players_lives.h"
#include "game/player/respawning_system.h"

void registerPlayerHealthTypes() {
  auto& r = engine::TypeRegistry::instance();
  r.add<PlayerManager, engine::Behaviour>("PlayerManager");
  r.add<HealthBar, engine::Behaviour>("HealthBar");
  r.add<Health, engine::Behaviour>("Health");
  r.add<RespawningSystem, engine::Behaviour>("RespawningSystem");
  r.add<PlayersLives, engine::Behaviour>("PlayersLives");
}
