/*
 * Writes the last mission's totals into the labels once, in start(), so later changes to the
 * summary are not picked up.
 */
#include "game/mission/victory_screen.h"

#include "engine/ui/text.h"
#include "game/mission/hostage_detect.h"
#include "game/mission/mission_summary.h"

#include <fmt/format.h>

#include <cmath>

// Seconds are rounded down and minutes are not wrapped into hours: 3725.9 becomes 3725 and shows
// as 62:05. A NaN fails the comparison and so gives 0:00 as well.
std::string VictoryScreen::clock(float seconds) {
  int whole = seconds > 0.0f ? static_cast<int>(std::floor(seconds)) : 0;
  return fmt::format("{}:{:02}", whole / 60, whole % 60);
}

void VictoryScreen::start() {
  const MissionSummary& s = lastMissionSummary.get();
  if (killsText) killsText->setText(fmt::format("KILLS  {}", s.kills));
  if (pointsText) pointsText->setText(fmt::format("POINTS  {}", s.points));
  if (timeText) timeText->setText(fmt::format("TIME  {}", clock(s.seconds)));
  if (hostagesText)
    hostagesText->setText(fmt::format("HOSTAGES  {} / {}", s.hostages, HostageDetect::kRequiredHostages));
}

void VictoryScreen::reflect(engine::TypeBuilder<VictoryScreen>& t) {
  t.field("killsText", &VictoryScreen::killsText)
      .field("pointsText", &VictoryScreen::pointsText)
      .field("timeText", &VictoryScreen::timeText)
      .field("hostagesText", &VictoryScreen::hostagesText);
}
