/*
 * Mouse movement accumulates into two angles in update(), which then moves the aim point, eases
 * the follow point and lets the current state react to the mouse button. lateUpdate() writes the
 * angles to the transforms: yaw on this object, pitch on the follow point. start() has to run
 * first, because update() uses the walker, the standing height and the current state that it sets.
 */
#include "game/player/camera_aim_script.h"

#include "engine/anim/animator.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/input/input.h"
#include "engine/math/mathf.h"
#include "engine/physics/physics.h"
#include "engine/platform/screen.h"
#include "engine/render/camera.h"
#include "game/player/movement_script.h"

using namespace engine;

// The script keeps only a pointer, so the state passed in must outlive its use; hip and Aim
// qualify as members of this object. The pointer changes before EnterState runs, so entry code
// already sees the new state as current.
void CameraAimScript::Switch_State(Aim_BaseScript& state) {
  currentState = &state;
  state.EnterState(*this);
}

void CameraAimScript::start() {
  moving = getComponent<MovementScript>();
  const Vector3 follow = camFollow_Pos->localPosition();
  xfollowPos = follow.x;
  yfollowPos = og_yPos = follow.y;
  shootAnim = getComponentInChildren<Animator>();
  Switch_State(hip);
}

void CameraAimScript::moveAimPoint() {
  Camera* cam = Camera::main();
  if (!cam) {
    if (!warnedNoCamera_)
      Log::warning("CameraAimScript on '{}': no main camera, the aim point stays put", name());
    // Limits the warning to one per script instance, since this path would otherwise log every
    // frame.
    warnedNoCamera_ = true;
    return;
  }
  // The centre in whole pixels, as the crosshair is drawn.
  const Vector2 centre(static_cast<float>(Screen::width() / 2), static_cast<float>(Screen::height() / 2));
  const ViewRay ray = cam->screenPointToRay(centre);
  RaycastHit hit;
  if (Physics::raycast(ray.origin, ray.direction, hit, Physics::kInfinity, aimMask)) {
    const Vector3 p = aimPos->position();
    // Moves a share of the way to the hit: at speed 20, a 0.01 s frame covers a fifth, and from
    // 0.05 s on the point lands exactly.
    aimPos->setPosition(p + (hit.point - p) * Mathf::clamp01(aimSmoothSpeed * Time::deltaTime()));
  }
}

void CameraAimScript::update() {
  xAxis += Input::getAxisRaw("Mouse X") * mouseSense;
  yAxis = Mathf::clamp(yAxis + Input::getAxisRaw("Mouse Y") * mouseSense, kMinPitch, kMaxPitch);

  moveAimPoint();

  // Only the target's sign flips here; the lerp below carries the point across over several
  // frames.
  if (Input::getKeyDown(Key::LeftAlt)) xfollowPos = -xfollowPos;
  // Crouch is recognised by comparing the address of the walker's active state with that of its
  // crouch member.
  yfollowPos = moving->currentState == &moving->crouch ? crouchCamHeight : og_yPos;
  const Vector3 local = camFollow_Pos->localPosition();
  // The current z goes into the target, so the lerp leaves the follow point's depth alone.
  const Vector3 target(xfollowPos, yfollowPos, local.z);
  camFollow_Pos->setLocalPosition(
      Vector3::lerp(local, target, Mathf::clamp01(shoulderSwapSpeed * Time::deltaTime())));

  currentState->UpdateState(*this);
}

void CameraAimScript::lateUpdate() {
  // Reads all three angles and replaces one, so the other two keep their values.
  Vector3 pitch = camFollow_Pos->localEulerAngles();
  pitch.x = yAxis;
  camFollow_Pos->setLocalEulerAngles(pitch);
  Vector3 yaw = transform().eulerAngles();
  yaw.y = xAxis;
  transform().setEulerAngles(yaw);
}

void CameraAimScript::reflect(TypeBuilder<CameraAimScript>& t) {
  t.field("mouseSense", &CameraAimScript::mouseSense);
  t.field("xAxis", &CameraAimScript::xAxis);
  t.field("yAxis", &CameraAimScript::yAxis);
  t.field("camFollow_Pos", &CameraAimScript::camFollow_Pos);
  t.field("shootAnim", &CameraAimScript::shootAnim);
  t.field("adsFOV", &CameraAimScript::adsFOV);
  t.field("hipFOV", &CameraAimScript::hipFOV);
  t.field("currentFOV", &CameraAimScript::currentFOV);
  t.field("FOVsmoothSpeed", &CameraAimScript::FOVsmoothSpeed);
  t.field("aimPos", &CameraAimScript::aimPos);
  t.field("actualAimPOS", &CameraAimScript::actualAimPOS);
  t.field("aimSmoothSpeed", &CameraAimScript::aimSmoothSpeed);
  t.field("aimMask", &CameraAimScript::aimMask);
  t.field("xfollowPos", &CameraAimScript::xfollowPos);
  t.field("yfollowPos", &CameraAimScript::yfollowPos);
  t.field("og_yPos", &CameraAimScript::og_yPos);
  t.field("crouchCamHeight", &CameraAimScript::crouchCamHeight);
  t.field("shoulderSwapSpeed", &CameraAimScript::shoulderSwapSpeed);
  t.field("moving", &CameraAimScript::moving);
}
