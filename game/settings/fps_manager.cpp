/*
 * Holds the game to a stored frame-rate target and steps the quality level to suit the measured
 * rate. awake claims the shared Instance and restores both stored settings; update then gathers
 * per-frame rates into a window and hands the finished window's average to EvaluatePerformance.
 * SetFPS is where start-up and dropdown meet: it sets the engine's target, stores it and moves the
 * thresholds that the next evaluation reads. AssignDropdown connects a panel's dropdown, whose
 * listener leads back to SetFPS through OnFPSDropdownChanged.
 */
#include "game/settings/fps_manager.h"

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/platform/application.h"
#include "engine/platform/quality.h"
#include "engine/storage/prefs.h"
#include "engine/ui/dropdown.h"

#include <string>
#include <vector>

namespace {
constexpr const char* kTargetFpsKey = "TargetFPS";
constexpr const char* kQualityKey = "LastQualityLevel";

std::string levelName(int index) {
  const std::vector<std::string> names = engine::Quality::names();
  return index >= 0 && index < static_cast<int>(names.size()) ? names[index] : std::to_string(index);
}
}  // namespace

void FpsManager::awake() {
  if (Instance && Instance.get().get() != this) {
    // The manager from an earlier scene keeps running; this copy goes with its object.
    duplicate_ = true;
    engine::destroy(&gameObject());
    return;
  }
  Instance = this;
  engine::dontDestroyOnLoad(gameObject());

  // With nothing stored, the target falls back to defaultFPS and the quality to the engine's
  // current level. SetFPS writes the target back, so its key exists from then on.
  const int target = engine::Prefs::getInt(kTargetFpsKey, defaultFPS);
  const int quality = engine::Prefs::getInt(kQualityKey, engine::Quality::qualityLevel());
  SetFPS(target);
  engine::Quality::setQualityLevel(quality, true);
}

void FpsManager::update() {
  if (duplicate_) return;
  // A stopped clock (pause menu, the end of the death sequence) says nothing about how fast the
  // machine draws, and the scaled frame time would be 0 there: start afresh after it.
  if (engine::Time::timeScale() <= 0.0f) {
    restartWindow();
    return;
  }
  const float dt = engine::Time::unscaledDeltaTime();
  // A zero frame time would divide by zero below, so such a frame adds neither time nor a count.
  if (dt <= 0.0f) return;
  fpsTimer += dt;
  ++frameCount;
  fpsSum += 1.0f / dt;
  if (fpsTimer < checkInterval) return;
  // The mean of the per-frame rates, not frames divided by time: frames of 0.01 s and 0.04 s give
  // (100 + 25) / 2 = 62.5.
  const float average = fpsSum / static_cast<float>(frameCount);
  restartWindow();
  EvaluatePerformance(average);
}

void FpsManager::restartWindow() {
  fpsSum = 0.0f;
  frameCount = 0;
  fpsTimer = 0.0f;
}

// Rates from minStableFPS to highStableFPS leave the level alone. At a target of 60, an average of
// 45 lowers level 3 to 2, 50 keeps it, and 57 raises it to 4 if that level exists.
void FpsManager::EvaluatePerformance(float average) {
  const int q = engine::Quality::qualityLevel();
  const int n = engine::Quality::levelCount();
  if (average < minStableFPS && canDecreaseQuality) {
    if (q == 0) return;
    engine::Quality::setQualityLevel(q - 1, true);
    engine::Prefs::setInt(kQualityKey, q - 1);
    engine::Prefs::save();
    engine::Log::info("[FpsManager] FPS dropped ({:.1f}). Lowering quality to {}.", average,
                      levelName(q - 1));
    canIncreaseQuality = true;
  } else if (average > highStableFPS && canIncreaseQuality && q < n - 1) {
    engine::Quality::setQualityLevel(q + 1, true);
    engine::Prefs::setInt(kQualityKey, q + 1);
    engine::Prefs::save();
    engine::Log::info("[FpsManager] FPS stable ({:.1f}). Increasing quality to {}.", average,
                      levelName(q + 1));
    canDecreaseQuality = true;
  }
}

void FpsManager::SetFPS(int fps) {
  engine::Quality::setVSyncCount(0);
  engine::Application::setTargetFrameRate(fps);
  engine::Prefs::setInt(kTargetFpsKey, fps);
  engine::Prefs::save();
  // Fixed thresholds of 48 and 54 would never be reached at a target of 30 and would push the
  // quality to the lowest level on any machine; they follow the target instead.
  minStableFPS = kLowerBelowFraction * static_cast<float>(fps);
  // A target of 30 gives thresholds of 24 and 27; 120 gives 96 and 108.
  highStableFPS = kRaiseAboveFraction * static_cast<float>(fps);
  engine::Log::info("[FpsManager] Target FPS set to {}", fps);
}

void FpsManager::AssignDropdown(engine::Ref<engine::Dropdown> dropdown) {
  fpsDropdown = dropdown;
  InitDropdown();
}

void FpsManager::OnFPSDropdownChanged(int index) {
  if (index < 0 || index > 3) return;
  // Must stay the inverse of dropdownIndexForTarget and match the option order in InitDropdown:
  // index 2 gives 30 * 2 + 30 = 90.
  SetFPS(30 * index + 30);
}

int FpsManager::dropdownIndexForTarget(int fps) {
  switch (fps) {
    case 30:
      return 0;
    case 60:
      return 1;
    case 90:
      return 2;
    default:
      // A stored target outside the list, such as 144, also selects "120 FPS"; the target itself
      // is not changed by that.
      return 3;
  }
}

void FpsManager::InitDropdown() {
  engine::Dropdown* dropdown = fpsDropdown.get();
  if (!dropdown) return;
  dropdown->clearOptions();
  dropdown->addOptions({"30 FPS", "60 FPS", "90 FPS", "120 FPS"});
  // Selecting without notification keeps a mere refill from running SetFPS.
  dropdown->setValueWithoutNotify(dropdownIndexForTarget(engine::Prefs::getInt(kTargetFpsKey, defaultFPS)));
  dropdown->refreshShownValue();
  // Without this, each further call would add another listener. It also drops listeners that other
  // code put on this dropdown.
  dropdown->valueChanged().removeAllListeners();
  engine::Ref<FpsManager> self = this;
  dropdown->valueChanged().addListener([self](int index) {
    if (FpsManager* manager = self.get()) manager->OnFPSDropdownChanged(index);
  });
}

void FpsManager::reflect(engine::TypeBuilder<FpsManager>& t) {
  t.field("fpsDropdown", &FpsManager::fpsDropdown);
  t.field("defaultFPS", &FpsManager::defaultFPS);
  t.field("minStableFPS", &FpsManager::minStableFPS);
  t.field("highStableFPS", &FpsManager::highStableFPS);
  t.field("checkInterval", &FpsManager::checkInterval);
  t.field("fpsTimer", &FpsManager::fpsTimer);
  t.field("fpsSum", &FpsManager::fpsSum);
  t.field("frameCount", &FpsManager::frameCount);
  t.field("canIncreaseQuality", &FpsManager::canIncreaseQuality);
  t.field("canDecreaseQuality", &FpsManager::canDecreaseQuality);
  t.op("SetFPS", &FpsManager::SetFPS);
  t.op("OnFPSDropdownChanged", &FpsManager::OnFPSDropdownChanged);
  t.op("InitDropdown", &FpsManager::InitDropdown);
}
