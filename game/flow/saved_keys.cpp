/*
 * Holds a readable table of the stored keys and the helpers for two of them. The table only
 * describes: the helpers pass their own defaults, so a changed key or default has to be changed in
 * both places. storeSavedScene() saves the store at once, while storeCameraSensitivity() only sets
 * the value and leaves saving to others.
 */
#include "game/flow/saved_keys.h"

#include "engine/storage/prefs.h"

#include <cmath>

const std::vector<SavedKey>& savedKeys() {
  // Built on the first call and shared by later ones, so the returned reference stays valid while
  // the program runs.
  static const std::vector<SavedKey> keys{
      {"Hollow_SavedScene", SavedKeyType::Int, "0 (nothing saved)"},
      {"_Saved", SavedKeyType::Int, "0"},
      {"_TimetoLoad", SavedKeyType::Int, "0"},
      {"_p_X", SavedKeyType::Float, "0"},
      {"_p_Y", SavedKeyType::Float, "0"},
      {"_p_Z", SavedKeyType::Float, "the player's current z"},
      {"Sound_Play", SavedKeyType::Int, "0 (first launch)"},
      {"BGM_Play", SavedKeyType::Float, "the first launch stores 0.12"},
      {"SFX_Play", SavedKeyType::Float, "the first launch stores 0.35"},
      {"TargetFPS", SavedKeyType::Int, "60"},
      {"LastQualityLevel", SavedKeyType::Int, "the current quality level"},
      {"Lan Value", SavedKeyType::Int, "the language of the player's region"},
      {"CameraSensitivity", SavedKeyType::Float, "slider 4; touch look unchanged"},
  };
  return keys;
}

void storeSavedScene(int buildIndex) {
  engine::Prefs::setInt(kSavedSceneKey, buildIndex);
  engine::Prefs::save();
}

int savedScene() { return engine::Prefs::getInt(kSavedSceneKey, 0); }

void storeCameraSensitivity(float value) { engine::Prefs::setFloat(kCameraSensitivityKey, value); }

float cameraSensitivityForTouch(float current) {
  if (!engine::Prefs::hasKey(kCameraSensitivityKey)) return current;
  return engine::Prefs::getFloat(kCameraSensitivityKey, current);
}

int cameraSensitivityForSlider() {
  if (!engine::Prefs::hasKey(kCameraSensitivityKey)) return kDefaultSliderSensitivity;
  float stored =
      engine::Prefs::getFloat(kCameraSensitivityKey, static_cast<float>(kDefaultSliderSensitivity));
  // Under the default rounding mode 3.7 gives 4, 4.5 also gives 4 and 5.5 gives 6; a plain cast
  // would turn 3.7 into 3.
  return static_cast<int>(std::nearbyint(stored));
}
