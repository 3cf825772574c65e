// PlayersLives: the player's lives for the whole run of the application. lifeValue starts at 4
// when the application starts and is never saved; scene loads, respawns and returns to the
// menu keep it. Every frame the component shows the count on the game-over screen and offers
// the respawn control only while lives remain. Put it on an object that stays active (the
// game-over screen's holder), so the respawn control is right before the screen appears.
// Main thread only.
#pragma once

#include "engine/core/class_wide.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/reflection.h"

namespace engine {
class GameObject;
class Text;
}  // namespace engine

class PlayersLives : public engine::Behaviour {
 public:
  engine::Ref<engine::Text> livesTextDisplay;   // shows the count
  engine::Ref<engine::GameObject> respawnOver;  // the respawn control of the game-over screen
  static inline engine::ClassWide<int> lifeValue{4};
  int internalLife = 0;  // copy of lifeValue taken every frame

  void update() override;

  static constexpr const char* kTypeName = "PlayersLives";
  static void reflect(engine::TypeBuilder<PlayersLives>& t);
};
