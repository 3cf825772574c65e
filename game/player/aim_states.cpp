/*
 * Each state writes its flag and wanted view on entry, then polls the mouse and hands over through
 * Switch_State, which enters the other state at once.
 */
#include "game/player/aim_states.h"

#include "engine/anim/animator.h"
#include "engine/input/input.h"
#include "game/player/camera_aim_script.h"

using engine::Input;
using engine::MouseButton;

void HipFire::EnterState(CameraAimScript& aim) {
  aim.shootAnim->setBool("Aiming", false);
  aim.currentFOV = aim.hipFOV;
}

void HipFire::UpdateState(CameraAimScript& aim) {
  // Tests the held button, so one already down when hip fire begins still starts aiming.
  if (Input::getMouseButton(MouseButton::Right)) aim.Switch_State(aim.Aim);
}

void Aiming::EnterState(CameraAimScript& aim) {
  aim.shootAnim->setBool("Aiming", true);
  aim.currentFOV = aim.adsFOV;
}

void Aiming::UpdateState(CameraAimScript& aim) {
  if (Input::getMouseButtonUp(MouseButton::Right)) aim.Switch_State(aim.hip);
}
