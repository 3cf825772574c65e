// FpsManager: the player's target frame rate (30, 60, 90 or 120) and the graphics quality level
// that adapts to the rate the machine really reaches. One instance lives from the first scene
// that has one until the game ends (later copies remove their whole object); the settings
// panel hands it its frame-rate dropdown through WebLinks.
//
// Every frame adds the real (unscaled) frame time to a measuring window of `checkInterval`
// seconds; at its end the average rate is judged against thresholds of 0.8 and 0.9 of the
// target (48 and 54 at 60): below lowers the quality one level, above raises it one level, and
// each change is stored at once so the next launch starts from the last adapted level. While
// the game is paused (time scale 0) nothing is measured: the window restarts after the pause,
// so a pause menu never changes the quality. Main thread only.
#pragma once

#include "engine/core/class_wide.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/reflection.h"

namespace engine {
class Dropdown;
}

class FpsManager : public engine::Behaviour {
 public:
  // The thresholds as fractions of the target frame rate.
  static constexpr float kLowerBelowFraction = 0.8f;
  static constexpr float kRaiseAboveFraction = 0.9f;

  static inline engine::ClassWide<engine::Ref<FpsManager>> Instance;

  engine::Ref<engine::Dropdown> fpsDropdown;
  int defaultFPS = 60;
  float minStableFPS = 48.0f;   // follows the target: kLowerBelowFraction of it
  float highStableFPS = 54.0f;  // follows the target: kRaiseAboveFraction of it
  float checkInterval = 5.0f;   // seconds of real time per measuring window
  float fpsTimer = 0.0f;
  float fpsSum = 0.0f;
  int frameCount = 0;
  bool canIncreaseQuality = true;
  bool canDecreaseQuality = true;

  void awake() override;
  void update() override;

  // Vertical sync off, the engine aims at `fps`, stored under "TargetFPS" and saved. The two
  // thresholds move with it.
  void SetFPS(int fps);
  void AssignDropdown(engine::Ref<engine::Dropdown> dropdown);
  // 0..3 choose 30, 60, 90, 120; anything else is ignored.
  void OnFPSDropdownChanged(int index);
  // Judges one window's average rate (lowers, raises or keeps the quality level).
  void EvaluatePerformance(float average);
  // Fills the assigned dropdown with the four targets and selects the stored one.
  void InitDropdown();

  // Dropdown option for a stored target: 30 -> 0, 60 -> 1, 90 -> 2, anything else -> 3.
  static int dropdownIndexForTarget(int fps);

  static constexpr const char* kTypeName = "FpsManager";
  static void reflect(engine::TypeBuilder<FpsManager>& t);

 private:
  void restartWindow();
  bool duplicate_ = false;
};
