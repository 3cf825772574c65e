/*
 * Moves the capsule twice a frame, first along the input direction and then by the vertical
 * velocity, before the current state gets its turn. The state thus sees this frame's direc and
 * verInput, while the speed it picks first applies to the next frame's move. States are members of
 * the component, and switching only repoints currentState.
 */
#include "game/player/movement_script.h"

#include "engine/anim/animator.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/input/input.h"
#include "engine/physics/character_controller.h"
#include "engine/physics/physics.h"

using namespace engine;

// Does not run an exit on the old state: a state with an animation flag clears it in its own
// ExitState, which then calls this.
void MovementScript::Switch_State(Move_BaseScript& state) {
  currentState = &state;
  state.EnterState(*this);
}

bool MovementScript::IsGrounded() {
  spherePosition = transform().position() - Vector3(0.0f, groundCheck, 0.0f);
  // The probe is narrower than the capsule, so a wall at its side is not taken for ground: radius
  // 0.5 probes with 0.45.
  return Physics::checkSphere(spherePosition, controller->radius - 0.05f, groundMask);
}

void MovementScript::start() {
  controller = getComponent<CharacterController>();
  playerAnim = getComponentInChildren<Animator>();
  // update() uses currentState without a null check, so a state must be entered here.
  Switch_State(idle);
}

void MovementScript::update() {
  const float dt = Time::deltaTime();
  horizInput = Input::getAxis("Horizontal");
  verInput = Input::getAxis("Vertical");
  direc = transform().forward() * verInput + transform().right() * horizInput;

  // normalized() gives zero at 1e-5 or less, so any real push moves at the full speed.
  controller->move(direc.normalized() * currentSpeed * dt);

  // Probed after the horizontal move, so stepping off a ledge starts the fall in the same frame.
  // The fall builds from the held -2: half a second in the air gives about -6.9.
  if (!IsGrounded())
    velocity.y += gravity * dt;
  else if (velocity.y < 0.0f)
    velocity.y = -2.0f;
  controller->move(velocity * dt);

  playerAnim->setFloat("horizInput", horizInput);
  playerAnim->setFloat("verInput", verInput);
  currentState->UpdateState(*this);
}

void MovementScript::reflect(TypeBuilder<MovementScript>& t) {
  t.field("currentSpeed", &MovementScript::currentSpeed);
  t.field("walkSpeed", &MovementScript::walkSpeed);
  t.field("walkBackSpeed", &MovementScript::walkBackSpeed);
  t.field("runSpeed", &MovementScript::runSpeed);
  t.field("runBackSpeed", &MovementScript::runBackSpeed);
  t.field("crouchSpeed", &MovementScript::crouchSpeed);
  t.field("crouchBackSpeed", &MovementScript::crouchBackSpeed);
  t.field("direc", &MovementScript::direc);
  t.field("horizInput", &MovementScript::horizInput);
  t.field("verInput", &MovementScript::verInput);
  t.field("controller", &MovementScript::controller);
  t.field("groundCheck", &MovementScript::groundCheck);
  t.field("groundMask", &MovementScript::groundMask);
  t.field("spherePosition", &MovementScript::spherePosition);
  t.field("gravity", &MovementScript::gravity);
  t.field("velocity", &MovementScript::velocity);
  t.field("playerAnim", &MovementScript::playerAnim);
}
