// levelTrigger: the level exit. The player walking into its volume with at least four rescued
// hostages leaves the level: the run's totals (kills, kill points, time in the level, hostages)
// are kept for the result screen and the scene with build index `index` is loaded behind the
// loading screen. With fewer, the HUD says how many are still missing and the player stays.
// Anything but the player walking in changes nothing.
//
// More than four rescued hostages also open the exit: a level may offer a fifth, and its rescue
// must never lock the player in.
//
// Lifecycle: one per level; it notes the level's start time before its first frame. Main thread
// only.
#pragma once

#include "engine/core/component.h"
#include "engine/core/reflection.h"

class levelTrigger : public engine::Behaviour {
 public:
  int index = 0;  // build index of the scene this exit leads to

  void start() override;
  void onTriggerEnter(engine::Collider& other) override;

  static constexpr const char* kTypeName = "levelTrigger";
  static void reflect(engine::TypeBuilder<levelTrigger>& t);

 private:
  float levelStartTime_ = 0.0f;
};
