/*
 * Offers the shared background load as operations on a component that other code reaches through
 * Instance, and stores the current scene's index on the way out of the game.
 */
#include "game/flow/level_loader.h"

#include "game/flow/background_load.h"
#include "game/flow/saved_keys.h"

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/scene_manager.h"
#include "engine/platform/application.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"

#include <string>

void LevelLoader::awake() {
  Instance = this;
  if (versionControl) versionControl->setText(std::string(kVersionLabel));
}

// Forwards to the function loadBehindScreen() uses, so callers get the same value as the bar
// shows.
float LevelLoader::barValue(float loadProgress) { return loadingBarValue(loadProgress); }

void LevelLoader::LoadLevel(int buildIndex) {
  startRoutine(loadBehindScreen(buildIndex, loadingScreen, slider));
}

// Reads sceneIndex at the moment of the call, so a change made during play counts from the next
// call on.
void LevelLoader::LoadScene() { LoadLevel(sceneIndex); }

void LevelLoader::Exit() {
  int index = engine::SceneManager::instance().activeScene().buildIndex();
  // Has to come before quit(), so that the index is stored while the game is still running
  // normally.
  storeSavedScene(index);
  engine::Log::info("Scene Saved : {}", index);
  engine::Application::quit();
}

void LevelLoader::reflect(engine::TypeBuilder<LevelLoader>& t) {
  t.classWide("Instance", Instance);
  t.field("loadingScreen", &LevelLoader::loadingScreen)
      .field("slider", &LevelLoader::slider)
      .field("sceneIndex", &LevelLoader::sceneIndex)
      .field("versionControl", &LevelLoader::versionControl);
  // Exposes these three by name. LoadLevel needs a build index as its argument, while LoadScene
  // and Exit take none.
  t.op("LoadLevel", &LevelLoader::LoadLevel)
      .op("LoadScene", &LevelLoader::LoadScene)
      .op("Exit", &LevelLoader::Exit);
}
