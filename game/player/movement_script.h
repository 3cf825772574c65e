// MovementScript: the keyboard walker of the training range — a character capsule driven by
// the "Horizontal" and "Vertical" axes through four movement states (idle, walking, running,
// crouching; see movement_states.h), each choosing the speed and one animation flag. Any input
// direction longer than 1e-5 moves at the full speed of the current state; Left Shift runs,
// Left Control toggles the crouch. Gravity pulls while a sphere probe under the object finds no
// ground, and the fall speed is held at -2 m/s while grounded so the capsule stays pressed down.
//
// Independent of CharacterMovement: a rig carries one or the other. The aim camera (crouch
// height) and weapon bloom (spread by state) read currentState, the state objects and direc.
// Lifecycle: start() takes the capsule and the first animator on the object or its children
// and enters idle; update() is the frame's move. Main thread only.
#pragma once

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/reflection.h"
#include "engine/math/vector3.h"
#include "game/player/movement_states.h"

namespace engine {
class Animator;
class CharacterController;
}  // namespace engine

class MovementScript : public engine::Behaviour {
 public:
  float currentSpeed = 0.0f;
  float walkSpeed = 3.0f, walkBackSpeed = 2.0f;
  float runSpeed = 7.0f, runBackSpeed = 5.0f;
  float crouchSpeed = 2.0f, crouchBackSpeed = 1.0f;
  engine::Vector3 direc;  // this frame's move direction before normalising
  float horizInput = 0.0f, verInput = 0.0f;
  engine::Ref<engine::CharacterController> controller;
  float groundCheck = 0.0f;  // metres below the object's position where the ground probe sits
  int groundMask = 0;        // layers that count as ground
  engine::Vector3 spherePosition;
  float gravity = -9.81f;
  engine::Vector3 velocity;  // only y is ever changed

  Move_BaseScript* currentState = nullptr;
  Idle idle;
  Walking walk;
  Running run;
  Crouching crouch;
  engine::Ref<engine::Animator> playerAnim;

  void Switch_State(Move_BaseScript& state);
  // The ground probe: a sphere (capsule radius - 0.05) groundCheck below the object.
  bool IsGrounded();

  void start() override;
  void update() override;

  static constexpr const char* kTypeName = "MovementScript";
  static void reflect(engine::TypeBuilder<MovementScript>& t);
};
