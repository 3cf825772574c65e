// The real first level, headless, for the pause-menu and level-timer tests: the player rig, the
// HUD with the level timer, the pause menu, the game-over screen and the loading screen. Desktop
// unless asked for the phone build; an interstitial request is counted.
#pragma once

#include <string_view>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/core/time.h"
#include "engine/input/input_system.h"
#include "engine/platform/application.h"
#include "engine/testing/world.h"
#include "engine/ui/button.h"
#include "game/flow/interstitial_ad.h"
#include "game/flow/pause_system.h"
#include "game/game_types.h"
#include "game/mission/winning_timer.h"
#include "game/player/character_movement.h"
#include "game/player/player_manager.h"
#include "game/player/respawning_system.h"
#include "tests/game/flow/find_any.h"

struct LevelWorld {
  engine::testing::World world;
  int interstitials = 0;

  explicit LevelWorld(bool mobile = false) {
    engine::testing::World::registerTypes(&registerGameTypes);
    engine::ApplicationConfig config;
    config.headless = true;
    config.mobile = mobile;
    engine::Application::configure(config);
    InterstitialAd::Instance = [this] { ++interstitials; };
    world.loadScene(2);
    world.step(2);
  }
  ~LevelWorld() { engine::Application::configure({.headless = true}); }

  PauseSystem& pause() { return *PauseSystem::Instance.get(); }
  WinningTimer& timer() { return *object("LevelTimer").getComponent<WinningTimer>(); }
  CharacterMovement& movement() { return *CharacterMovement::Instance.get(); }
  RespawningSystem& respawn() { return *object("GameOverScreen").getComponent<RespawningSystem>(); }
  engine::GameObject& object(std::string_view path) { return *findAny(world.engine(), path); }
  engine::GameObject& menu() { return object("PauseMenu/Menu"); }
  void pressEscape() { world.engine().system<engine::InputSystem>()->press(engine::Key::Escape); }
  void click(std::string_view path) { object(path).getComponent<engine::Button>()->press(); }
  int scene() { return world.engine().activeScene().buildIndex(); }
  float timeScale() { return engine::Time::timeScale(); }
};
