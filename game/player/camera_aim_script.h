// CameraAimScript: the over-the-shoulder camera and aim point of the keyboard walker. The mouse
// turns the body (yaw, unlimited) and tilts the camera follow point (pitch, -20..40 degrees;
// moving the mouse up raises the value, which tips the view down). A ray from the main camera
// through the screen centre moves aimPos smoothly to what it meets in aimMask (a miss leaves it
// where it was); the projectile rig fires towards aimPos. Left Alt swaps the follow point to
// the other shoulder, and the walker's crouch lowers it to crouchCamHeight. Two states, hip
// fire and aiming (aim_states.h), follow the right mouse button and set "Aiming" on the
// animator; currentFOV records the view the state wants (AimFovFollow applies it to a camera).
//
// Lifecycle: start() reads the follow point's standing offset, the walker and the animator and
// enters hip fire; update() aims and moves the follow point; lateUpdate() applies pitch and yaw
// after everything else has moved. Main thread only.
#pragma once

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/reflection.h"
#include "engine/math/vector3.h"
#include "game/player/aim_states.h"

namespace engine {
class Animator;
class Transform;
}  // namespace engine
class MovementScript;

class CameraAimScript : public engine::Behaviour {
 public:
  static constexpr float kMinPitch = -20.0f;
  static constexpr float kMaxPitch = 40.0f;

  float mouseSense = 1.0f;
  float xAxis = 0.0f;  // accumulated yaw, degrees
  float yAxis = 0.0f;  // accumulated pitch, degrees, within kMinPitch..kMaxPitch
  engine::Ref<engine::Transform> camFollow_Pos;
  Aim_BaseScript* currentState = nullptr;
  HipFire hip;
  Aiming Aim;
  engine::Ref<engine::Animator> shootAnim;
  float adsFOV = 20.0f;
  float hipFOV = 60.0f;
  float currentFOV = 60.0f;
  float FOVsmoothSpeed = 10.0f;
  engine::Ref<engine::Transform> aimPos;
  engine::Vector3 actualAimPOS;
  float aimSmoothSpeed = 20.0f;
  int aimMask = ~0;
  float xfollowPos = 0.0f;  // sideways target of the follow point; its sign is the shoulder
  float yfollowPos = 0.0f;  // target height of the follow point
  float og_yPos = 0.0f;     // standing height, read before the first frame
  float crouchCamHeight = 1.6f;
  float shoulderSwapSpeed = 10.0f;
  engine::Ref<MovementScript> moving;

  void Switch_State(Aim_BaseScript& state);

  void start() override;
  void update() override;
  void lateUpdate() override;

  static constexpr const char* kTypeName = "CameraAimScript";
  static void reflect(engine::TypeBuilder<CameraAimScript>& t);

 private:
  void moveAimPoint();
  bool warnedNoCamera_ = false;
};
