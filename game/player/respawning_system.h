// RespawningSystem: what happens after the player dies. Death_TimesUp (started by
// PlayerManager on every damage once the player is dead) frees the cursor on desktop, shows the
// game-over screen, slows the game to a fifth for 2.5 seconds of game time and then stops
// time. The screen's two controls call Respawn (one life less, the level reloads) and GameOver
// (the game-over scene). Both choices put time back to normal speed and cancel any sequence
// still waiting, so a slow load never lands in a frozen level.
//
// Lifecycle: one per level, on the player's rig; scene loads go through
// LevelLoader::Instance. Main thread only.
#pragma once

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/reflection.h"
#include "engine/core/routine.h"

namespace engine {
class GameObject;
}

class RespawningSystem : public engine::Behaviour {
 public:
  engine::Ref<engine::GameObject> gameOverUI;  // the game-over screen
  int RespawnsceneIndex = 0;                   // build index a respawn loads
  int OversceneIndex = 3;                      // build index the game-over choice loads

  // The game-over sequence (a routine of this object).
  engine::Routine Death_TimesUp();
  void Pause();
  void Respawn();
  void GameOver();

  static constexpr float kDyingTimeScale = 0.2f;
  static constexpr float kDyingSeconds = 2.5f;  // game time, 12.5 s of real time

  static constexpr const char* kTypeName = "RespawningSystem";
  static void reflect(engine::TypeBuilder<RespawningSystem>& t);

 private:
  void loadScene(int buildIndex);
};
