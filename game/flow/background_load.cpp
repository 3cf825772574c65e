/*
 * Drives one scene load from a routine that starts it, shows the loading screen and then copies
 * the progress to the log and the bar each frame.
 */
#include "game/flow/background_load.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/scene_manager.h"
#include "engine/ui/slider.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

namespace {
constexpr float kReadyProgress = 0.9f;
}  // namespace

// A progress of 0.45 gives 0.45 / 0.9 = 0.5, and anything from 0.9 up gives a full bar.
float loadingBarValue(float loadProgress) { return std::clamp(loadProgress / kReadyProgress, 0.0f, 1.0f); }

engine::Routine loadBehindScreen(int buildIndex, engine::Ref<engine::GameObject> loadingScreen,
                                 engine::Ref<engine::Slider> slider) {
  std::shared_ptr<engine::AsyncOperation> operation =
      engine::SceneManager::instance().loadSceneAsync(buildIndex);
  if (!operation) co_return;
  // Shown only once the operation exists, so a refused load leaves the screen hidden.
  loadingScreen->setActive(true);
  const auto& scenes = engine::SceneManager::instance().buildList();
  const std::string what = buildIndex >= 0 && buildIndex < static_cast<int>(scenes.size())
                               ? scenes[static_cast<size_t>(buildIndex)].name
                               : "scene " + std::to_string(buildIndex);
  // No percentage equals -1, so the first pass logs its value even when that is 0.
  int lastPercent = -1;
  while (!operation->isDone()) {
    float progress = loadingBarValue(operation->progress());
    // One line per whole percent reached, saying what is loading.
    const int percent = static_cast<int>(std::lround(progress * 100.0f));
    // Frames that round to the same percentage log nothing, and a jump from 10 to 40 logs just
    // those two values.
    if (percent != lastPercent) engine::Log::info("Loading {}: {}%", what, percent);
    lastPercent = percent;
    slider->setValue(progress);
    // Hands the frame back to the engine; without this the loop would spin in place and the bar
    // could not be redrawn.
    co_await engine::nextFrame();
  }
}
