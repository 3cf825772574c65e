#include "game/player/movement_states.h"

#include "engine/anim/animator.h"
#include "engine/input/input.h"
#include "game/player/movement_script.h"

using engine::Input;
using engine::Key;

namespace {

// "Moving" and "stopped" leave a gap at exactly 0.1: a direction of that length changes nothing.
bool moving(const MovementScript& m) { return m.direc.magnitude() > 0.1f; }
bool stopped(const MovementScript& m) { return m.direc.magnitude() < 0.1f; }
bool backwards(const MovementScript& m) { return m.verInput < 0.0f; }

}  // namespace

void Idle::EnterState(MovementScript&) {}

void Idle::UpdateState(MovementScript& m) {
  if (moving(m))
    m.Switch_State(Input::getKey(Key::LeftShift) ? static_cast<Move_BaseScript&>(m.run) : m.walk);
  // Not an else: a crouch pressed while starting to move lands in the crouch, and the walk or
  // run flag set just before stays on.
  if (Input::getKeyDown(Key::LeftControl)) m.Switch_State(m.crouch);
  // Idle keeps whatever speed the last state chose.
}

void Walking::EnterState(MovementScript& m) { m.playerAnim->setBool("Walking", true); }

void Walking::UpdateState(MovementScript& m) {
  if (Input::getKey(Key::LeftShift))
    ExitState(m, m.run);
  else if (Input::getKeyDown(Key::LeftControl))
    ExitState(m, m.crouch);
  else if (stopped(m))
    ExitState(m, m.idle);
  // The state that ran sets the speed, even after switching: the new one's applies next frame.
  m.currentSpeed = backwards(m) ? m.walkBackSpeed : m.walkSpeed;
}

void Walking::ExitState(MovementScript& m, Move_BaseScript& state) {
  m.playerAnim->setBool("Walking", false);
  m.Switch_State(state);
}

void Running::EnterState(MovementScript& m) { m.playerAnim->setBool("Running", true); }

void Running::UpdateState(MovementScript& m) {
  if (Input::getKeyUp(Key::LeftShift))
    ExitState(m, m.walk);
  else if (stopped(m))
    ExitState(m, m.idle);
  m.currentSpeed = backwards(m) ? m.runBackSpeed : m.runSpeed;
}

void Running::ExitState(MovementScript& m, Move_BaseScript& state) {
  m.playerAnim->setBool("Running", false);
  m.Switch_State(state);
}

void Crouching::EnterState(MovementScript& m) { m.playerAnim->setBool("Crouching", true); }

void Crouching::UpdateState(MovementScript& m) {
  if (Input::getKey(Key::LeftShift)) ExitState(m, m.run);
  // Not an else: both can happen in one frame, and the second exit wins.
  if (Input::getKeyDown(Key::LeftControl)) {
    if (stopped(m))
      ExitState(m, m.idle);
    else
      ExitState(m, m.walk);
  }
  m.currentSpeed = backwards(m) ? m.crouchBackSpeed : m.crouchSpeed;
}

void Crouching::ExitState(MovementScript& m, Move_BaseScript& state) {
  m.playerAnim->setBool("Crouching", false);
  m.Switch_State(state);
}
