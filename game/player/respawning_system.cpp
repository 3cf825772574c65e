#include "game/player/respawning_system.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/scene_manager.h"
#include "engine/core/time.h"
#include "game/common/device_manager.h"
#include "game/flow/level_loader.h"
#include "game/player/character_movement.h"
#include "game/player/players_lives.h"

engine::Routine RespawningSystem::Death_TimesUp() {
  // On desktop the cursor must be free for the screen's controls; phones tap them anyway.
  if (!Device_Manager::isMobilePlatform() && CharacterMovement::Instance)
    CharacterMovement::Instance->mouseSensiOFF();
  gameOverUI->setActive(true);
  engine::Time::setTimeScale(kDyingTimeScale);
  co_await engine::wait(kDyingSeconds);
  engine::Time::setTimeScale(0.0f);
}

void RespawningSystem::Pause() { startRoutine(Death_TimesUp()); }

void RespawningSystem::Respawn() {
  // The control is offered only while lives remain; a call without one changes nothing rather
  // than running the count below zero.
  if (PlayersLives::lifeValue <= 0) {
    engine::Log::warning("RespawningSystem: no lives left to respawn with; choose game over");
    return;
  }
  // A sequence started by a later hit could still be waiting to stop time; it must not freeze
  // the level being loaded.
  stopAllRoutines();
  PlayersLives::lifeValue -= 1;
  gameOverUI->setActive(false);
  engine::Time::setTimeScale(1.0f);
  loadScene(RespawnsceneIndex);
}

void RespawningSystem::GameOver() {
  stopAllRoutines();
  engine::Time::setTimeScale(1.0f);
  loadScene(OversceneIndex);
}

void RespawningSystem::loadScene(int buildIndex) {
  if (LevelLoader::Instance) {
    LevelLoader::Instance->LoadLevel(buildIndex);
    return;
  }
  // Without a loader in the scene the player would be stuck on the screen: load directly.
  engine::Log::warning(
      "RespawningSystem: the scene has no LevelLoader; loading build index {} without a loading screen",
      buildIndex);
  engine::SceneManager::instance().loadScene(buildIndex);
}

void RespawningSystem::reflect(engine::TypeBuilder<RespawningSystem>& t) {
  t.field("gameOverUI", &RespawningSystem::gameOverUI)
      .field("RespawnsceneIndex", &RespawningSystem::RespawnsceneIndex)
      .field("OversceneIndex", &RespawningSystem::OversceneIndex);
  t.op("Death_TimesUp", &RespawningSystem::Death_TimesUp)
      .op("Pause", &RespawningSystem::Pause)
      .op("Respawn", &RespawningSystem::Respawn)
      .op("GameOver", &RespawningSystem::GameOver);
}
