/*
 * Starts a timed switch-and-wall routine whenever the player enters the trigger. The routine takes
 * its two delays from copies made in start(), and keeps no record of earlier runs, so sequences
 * may overlap.
 */
#include "game/mission/door_trigger_open.h"

#include "engine/anim/animator.h"
#include "engine/audio/audio_source.h"
#include "engine/physics/collider.h"

void DoorTriggerOpen::start() {
  // Switch_() reads only these copies, so changing Close_timer or Open_timer later does not alter
  // the delays.
  doorClose_timer = Close_timer;
  doorOpen_timer = Open_timer;
}

void DoorTriggerOpen::onTriggerEnter(engine::Collider& other) {
  if (!other.compareTag("Player")) return;
  startRoutine(Switch_());
}

engine::Routine DoorTriggerOpen::Switch_() {
  switchAnim->setTrigger("Switch_Down");
  co_await engine::wait(static_cast<float>(doorOpen_timer));
  Door_Open_Close->play();
  doorAnim->setTrigger("Wall_Down");
  switchAnim->setTrigger("Switch_Up");
  // Counted from the wall going down, not from the step: with 5 and 20 the wall sinks at 5 s and
  // rises at 25 s.
  co_await engine::wait(static_cast<float>(doorClose_timer));
  Door_Open_Close->play();
  doorAnim->setTrigger("Wall_Up");
}

void DoorTriggerOpen::reflect(engine::TypeBuilder<DoorTriggerOpen>& t) {
  t.field("switchAnim", &DoorTriggerOpen::switchAnim)
      .field("doorAnim", &DoorTriggerOpen::doorAnim)
      .field("Close_timer", &DoorTriggerOpen::Close_timer)
      .field("Open_timer", &DoorTriggerOpen::Open_timer)
      .field("Door_Open_Close", &DoorTriggerOpen::Door_Open_Close)
      .field("doorClose_timer", &DoorTriggerOpen::doorClose_timer)
      .field("doorOpen_timer", &DoorTriggerOpen::doorOpen_timer);
  t.op("Switch_", &DoorTriggerOpen::Switch_);
}
