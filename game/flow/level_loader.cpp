#include "game/flow/level_loader.h"

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/scene_manager.h"
#include "engine/platform/application.h"
#include "engine/storage/prefs.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"

#include <algorithm>
#include <string>

namespace {
// A background load reports 0.9 once the scene is read and only waits to be switched in.
constexpr float kReadyProgress = 0.9f;
}  // namespace

void LevelLoader::awake() {
  Instance = this;
  if (versionControl) versionControl->setText(std::string(kVersionLabel));
}

float LevelLoader::barValue(float loadProgress) {
  return std::clamp(loadProgress / kReadyProgress, 0.0f, 1.0f);
}

void LevelLoader::LoadLevel(int buildIndex) { startRoutine(LoadAsynchronously(buildIndex)); }

void LevelLoader::LoadScene() { LoadLevel(sceneIndex); }

engine::Routine LevelLoader::LoadAsynchronously(int buildIndex) {
  std::shared_ptr<engine::AsyncOperation> operation = engine::SceneManager::instance().loadSceneAsync(buildIndex);
  // An index outside the build list has been reported by the scene manager; the player stays
  // in the current scene rather than behind a loading screen that never ends.
  if (!operation) co_return;
  loadingScreen->setActive(true);
  while (!operation->isDone()) {
    float progress = barValue(operation->progress());
    engine::Log::info("{}", progress);
    slider->setValue(progress);
    co_await engine::nextFrame();
  }
}

void LevelLoader::Exit() {
  int index = engine::SceneManager::instance().activeScene().buildIndex();
  engine::Prefs::setInt(kSavedSceneKey, index);
  engine::Log::info("Scene Saved : {}", index);
  engine::Application::quit();
}

void LevelLoader::reflect(engine::TypeBuilder<LevelLoader>& t) {
  t.classWide("Instance", Instance);
  t.field("loadingScreen", &LevelLoader::loadingScreen)
      .field("slider", &LevelLoader::slider)
      .field("sceneIndex", &LevelLoader::sceneIndex)
      .field("versionControl", &LevelLoader::versionControl);
  t.op("LoadLevel", &LevelLoader::LoadLevel)
      .op("LoadScene", &LevelLoader::LoadScene)
      .op("Exit", &LevelLoader::Exit);
}
