/*
 * Copies the class-wide life count to the game-over screen every frame.
 */
#include "game/player/players_lives.h"

#include "engine/core/game_object.h"
#include "engine/ui/text.h"

#include <string>

void PlayersLives::update() {
  internalLife = lifeValue;
  livesTextDisplay->setText(std::to_string(lifeValue.get()));
  // Testing for exactly 0 is enough here: RespawningSystem::Respawn refuses to take the count
  // below it.
  respawnOver->setActive(internalLife != 0);
}

void PlayersLives::reflect(engine::TypeBuilder<PlayersLives>& t) {
  t.classWide("lifeValue", lifeValue);
  t.field("livesTextDisplay", &PlayersLives::livesTextDisplay)
      .field("respawnOver", &PlayersLives::respawnOver)
      .field("internalLife", &PlayersLives::internalLife);
}
