// DoorTriggerOpen: a floor switch that lowers a wall for a while. When the player (a collider
// tagged "Player") steps on it, the switch goes down; Open_timer seconds later the wall sinks
// with its sound and the switch comes back up; Close_timer seconds after that the wall rises
// again with the same sound. Every step on the switch starts its own sequence, also while one
// runs, so two steps 3 s apart lower the wall twice and raise it twice, 3 s apart.
//
// The animations behind the triggers "Switch_Down", "Switch_Up", "Wall_Down" and "Wall_Up" are
// the switch's and the wall's own controllers. Main thread only.
#pragma once

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/reflection.h"
#include "engine/core/routine.h"

#include <cstdint>

namespace engine {
class Animator;
class AudioSource;
}  // namespace engine

class DoorTriggerOpen : public engine::Behaviour {
 public:
  engine::Ref<engine::Animator> switchAnim;
  engine::Ref<engine::Animator> doorAnim;
  int32_t Close_timer = 20;  // seconds the wall stays down
  int32_t Open_timer = 5;    // seconds from the step to the wall going down
  engine::Ref<engine::AudioSource> Door_Open_Close;
  int32_t doorClose_timer = 0;  // copied from Close_timer before the first frame
  int32_t doorOpen_timer = 0;   // copied from Open_timer before the first frame

  void start() override;
  void onTriggerEnter(engine::Collider& other) override;

  engine::Routine Switch_();

  static constexpr const char* kTypeName = "DoorTriggerOpen";
  static void reflect(engine::TypeBuilder<DoorTriggerOpen>& t);
};
