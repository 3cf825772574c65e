// MissionSummary: what the player achieved in the level just left through its exit (kills,
// kill points, seconds spent, hostages rescued). The exit writes it just before the next scene
// loads; the result screen of the victory scene reads it. Class-wide, so it survives the scene
// load and is reset with every run.
#pragma once

#include "engine/core/class_wide.h"

struct MissionSummary {
  int kills = 0;
  int points = 0;
  float seconds = 0.0f;
  int hostages = 0;
  bool recorded = false;  // false until an exit was taken in this run
};

// The totals of the last exit taken in this run.
inline engine::ClassWide<MissionSummary> lastMissionSummary{MissionSummary{}};
