// Every key the game keeps in the preference store between launches, with its type and what a
// reader gets when the key is absent, in one place so that writers and readers agree. The
// settings keys are written and read by the settings screens; the progress keys by the
// checkpoints, the level loader's Exit and the position save.
//
// Two keys get helpers here because their rules are easy to get wrong:
// - "Hollow_SavedScene" is written by a checkpoint and by Exit, and saved at once, so a crash
//   or a kill right after a checkpoint never loses it (storeSavedScene).
// - "CameraSensitivity" is stored as a float. The touch look reads that float and keeps its own
//   value when the key is absent; the settings slider, which shows whole steps, reads it rounded
//   to the nearest whole number and shows 4 when it is absent.
// Main thread only, like the store.
#pragma once

#include <string_view>
#include <vector>

enum class SavedKeyType { Int, Float, String };

struct SavedKey {
  std::string_view key;
  SavedKeyType type;
  std::string_view whenAbsent;  // what a reader gets, in words
};

// The complete list, in the order of the settings and progress screens.
const std::vector<SavedKey>& savedKeys();

inline constexpr std::string_view kSavedSceneKey = "Hollow_SavedScene";  // int, 0: nothing saved
inline constexpr std::string_view kPositionSavedKey = "_Saved";          // int, 1: a position is stored
inline constexpr std::string_view kPositionToLoadKey = "_TimetoLoad";    // int, 1: apply it at start-up
inline constexpr std::string_view kPositionXKey = "_p_X";                // float
inline constexpr std::string_view kPositionYKey = "_p_Y";                // float (height)
inline constexpr std::string_view kPositionZKey = "_p_Z";                // float; absent in old stores
inline constexpr std::string_view kCameraSensitivityKey = "CameraSensitivity";  // float

// The settings slider's value when nothing is stored.
inline constexpr int kDefaultSliderSensitivity = 4;

// Stores the build index of the level reached and saves the store at once.
void storeSavedScene(int buildIndex);
// The stored level, 0 when nothing is saved.
int savedScene();

// Stores the look sensitivity (as a float).
void storeCameraSensitivity(float value);
// The touch look's sensitivity: the stored float, or `current` when nothing is stored.
float cameraSensitivityForTouch(float current);
// The settings slider's whole-number value: the stored float rounded (halves to the even
// neighbour), or kDefaultSliderSensitivity when nothing is stored. An older store that holds
// the key as an int reads the same.
int cameraSensitivityForSlider();
