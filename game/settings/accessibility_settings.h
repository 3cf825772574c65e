// AccessibilitySettings: the player's choices for captions, text size, the gamepad's aim
// slowdown and the desktop quick-turn key, read from and written to the preference store.
// The options panel (AccessibilityOptions) writes them; the HUD pieces (captions, text size,
// aim slowdown, quick turn) read them when a level starts and whenever the panel changes one.
//
// Keys: "Captions" (0/1, off by default), "TextSize" (percent: 100, 125 or 150),
// "AimSlowdown" (0/1, on by default), "QuickTurnKey" (a key name, "Q" by default).
// A stored value outside its range reads as the default. Main thread only.
#pragma once

#include <string>
#include <string_view>

namespace AccessibilitySettings {

inline constexpr std::string_view kCaptionsKey = "Captions";
inline constexpr std::string_view kTextSizeKey = "TextSize";
inline constexpr std::string_view kAimSlowdownKey = "AimSlowdown";
inline constexpr std::string_view kQuickTurnKey = "QuickTurnKey";
inline constexpr int kTextSizes[] = {100, 125, 150};

bool captions();
void setCaptions(bool on);
// 100, 125 or 150.
int textSizePercent();
void setTextSizePercent(int percent);
float textScale();
bool aimSlowdown();
void setAimSlowdown(bool on);
std::string quickTurnKey();
void setQuickTurnKey(std::string_view name);

}  // namespace AccessibilitySettings
