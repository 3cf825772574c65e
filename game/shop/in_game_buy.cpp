#include "game/shop/in_game_buy.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/ui/text.h"

#include <fmt/format.h>

void InGameBUY::KillPoints() {
  if (killPoints >= kMaxKillPoints) return;
  killPoints += engine::Random::range(Min_killPoints, Max_killPoints);
}

void InGameBUY::Killed_Counts() {
  ++killed_Count;
  if (engine::Text* label = killed_Count_text.get()) {
    label->setText(fmt::format(": {}", killed_Count));
  } else {
    engine::Log::warning("InGameBUY on '{}': killed_Count_text is not set; the kill count is not shown",
                         gameObject().name());
  }
}

void InGameBUY::update() {
  if (killPoints >= kMaxKillPoints) killPoints = kMaxKillPoints;
  if (engine::Text* label = killPoints_text.get()) label->setText(fmt::format("$: {}", killPoints));
}

void InGameBUY::reflect(engine::TypeBuilder<InGameBUY>& t) {
  t.field("killPoints", &InGameBUY::killPoints);
  t.field("killPoints_text", &InGameBUY::killPoints_text);
  t.field("Min_killPoints", &InGameBUY::Min_killPoints);
  t.field("Max_killPoints", &InGameBUY::Max_killPoints);
  t.field("killed_Count", &InGameBUY::killed_Count);
  t.field("killed_Count_text", &InGameBUY::killed_Count_text);
  t.op("KillPoints", &InGameBUY::KillPoints);
  t.op("Killed_Counts", &InGameBUY::Killed_Counts);
}
