#include "game/flow/background_load.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/scene_manager.h"
#include "engine/ui/slider.h"

#include <algorithm>
#include <memory>

namespace {
constexpr float kReadyProgress = 0.9f;
}  // namespace

float loadingBarValue(float loadProgress) { return std::clamp(loadProgress / kReadyProgress, 0.0f, 1.0f); }

engine::Routine loadBehindScreen(int buildIndex, engine::Ref<engine::GameObject> loadingScreen,
                                 engine::Ref<engine::Slider> slider) {
  std::shared_ptr<engine::AsyncOperation> operation =
      engine::SceneManager::instance().loadSceneAsync(buildIndex);
  if (!operation) co_return;
  loadingScreen->setActive(true);
  while (!operation->isDone()) {
    float progress = loadingBarValue(operation->progress());
    engine::Log::info("{}", progress);
    slider->setValue(progress);
    co_await engine::nextFrame();
  }
}
