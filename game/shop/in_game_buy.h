// InGameBUY: the level's kill-points purse and kill counter. Every kill (and later every
// rescued hostage) pays a random reward, shown on the HUD as "$: 260"; every kill adds one to the
// counter shown as ": 3". The purse is held at 4000 points. The refill shop that spends the
// points arrives with the shop screen; this part holds what the enemies' deaths call.
//
// Lifecycle: one per level scene, found by the enemies through a designer reference. Points and
// kills start afresh with every load of the level. Main thread only.
#pragma once

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/reflection.h"

namespace engine {
class Text;
}

class InGameBUY : public engine::Behaviour {
 public:
  static constexpr int kMaxKillPoints = 4000;

  int killPoints = 200;
  engine::Ref<engine::Text> killPoints_text;
  int Min_killPoints = 60;   // smallest reward (inclusive)
  int Max_killPoints = 150;  // reward upper bound (exclusive)
  int killed_Count = 0;
  engine::Ref<engine::Text> killed_Count_text;

  // One kill's reward: nothing once the purse holds 4000 or more; otherwise a random amount
  // from Min_killPoints to Max_killPoints - 1, which may pass 4000 until the next frame.
  void KillPoints();
  // Counts one kill and shows ": <count>" (a missing label is skipped with a warning).
  void Killed_Counts();

  // Holds the purse at 4000 and shows "$: <points>".
  void update() override;

  static void reflect(engine::TypeBuilder<InGameBUY>& t);
};
