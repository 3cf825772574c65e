/*
 * Typed access to four entries of the preference store. Nothing is cached, so each getter goes
 * back to Prefs, and the getters turn an unusable stored value into the default.
 */
#include "game/settings/accessibility_settings.h"

#include "engine/input/key.h"
#include "engine/storage/prefs.h"

#include <algorithm>

using engine::Prefs;

namespace AccessibilitySettings {

bool captions() { return Prefs::getInt(kCaptionsKey, 0) == 1; }
void setCaptions(bool on) { Prefs::setInt(kCaptionsKey, on ? 1 : 0); }

int textSizePercent() {
  int v = Prefs::getInt(kTextSizeKey, 100);
  // A stored 110 is not one of the offered sizes, so it reads as 100.
  return std::find(std::begin(kTextSizes), std::end(kTextSizes), v) != std::end(kTextSizes) ? v : 100;
}
void setTextSizePercent(int percent) {
  // The nearest offered size, so a slider or an old value never gives an odd scale.
  int best = kTextSizes[0];
  // Storing 112 gives 100, 113 gives 125 and 138 or more gives 150.
  for (int s : kTextSizes)
    if (std::abs(s - percent) < std::abs(best - percent)) best = s;
  Prefs::setInt(kTextSizeKey, best);
}
float textScale() { return static_cast<float>(textSizePercent()) / 100.0f; }

// A stray 2 reads as on here but as off in captions(), the default in both cases.
bool aimSlowdown() { return Prefs::getInt(kAimSlowdownKey, 1) != 0; }
void setAimSlowdown(bool on) { Prefs::setInt(kAimSlowdownKey, on ? 1 : 0); }

std::string quickTurnKey() {
  std::string name = Prefs::getString(kQuickTurnKey, "Q");
  return engine::keyFromName(name) ? name : std::string("Q");
}
void setQuickTurnKey(std::string_view name) {
  // An unknown name is dropped and the earlier key stays stored.
  if (engine::keyFromName(name)) Prefs::setString(kQuickTurnKey, name);
}

}  // namespace AccessibilitySettings
