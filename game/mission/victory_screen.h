// VictoryScreen: the result screen after a level's exit. Before its first frame it writes the
// totals the exit kept (MissionSummary) into its labels: kills, kill points, the time spent in
// the level as minutes:seconds, and the hostages rescued. A label left unset is skipped. Opened
// straight (no exit taken in this run) it shows zeros.
#pragma once

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/reflection.h"

#include <string>

namespace engine {
class Text;
}

class VictoryScreen : public engine::Behaviour {
 public:
  engine::Ref<engine::Text> killsText;
  engine::Ref<engine::Text> pointsText;
  engine::Ref<engine::Text> timeText;
  engine::Ref<engine::Text> hostagesText;

  void start() override;

  // "3:07" for 187.4 seconds; negative times show as 0:00.
  static std::string clock(float seconds);

  static constexpr const char* kTypeName = "VictoryScreen";
  static void reflect(engine::TypeBuilder<VictoryScreen>& t);
};
