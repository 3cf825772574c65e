/*
 * Four independent ways to turn a view or an object: three are driven by touches, the last by time
 * alone. Mobile_TouchInput and Touch_Input split the turn, sending pitch to cameraTransform and
 * yaw to the component's own object. TouchMovement instead keeps both angles itself and writes
 * them together to its camera object. Running angles live in the components, so a rotation set on
 * the camera from elsewhere is overwritten at the next turn.
 */
#include "game/player/look_components.h"

#include "engine/core/engine.h"
#include "engine/core/reflection.h"
#include "engine/core/time.h"
#include "engine/input/input.h"
#include "engine/math/mathf.h"
#include "engine/platform/application.h"
#include "engine/platform/quality.h"
#include "engine/platform/screen.h"
#include "game/flow/saved_keys.h"

using namespace engine;

namespace {
// Replaces the whole local rotation, which forces the pivot's local yaw and roll to 0. Callers
// must pass the accumulated angle, not a step.
void pitch(Transform& pivot, float degrees) {
  pivot.setLocalRotation(Quaternion::euler(degrees, 0.0f, 0.0f));
}
// Unlike pitch(), this adds to the present rotation, so callers pass only this frame's step in
// degrees.
void yaw(Transform& t, float degrees) { t.rotate(Vector3::up(), degrees, Space::Self); }
}  // namespace

// --- Mobile_TouchInput ------------------------------------------------------------------------

void Mobile_TouchInput::start() {
  // A touch look wants a steady 60 frames: smoothing is tuned per frame.
  Quality::setVSyncCount(0);
  Application::setTargetFrameRate(60);
  Instance = this;
  halfScreenWidth = static_cast<float>(Screen::width()) * 0.5f;
  cameraSensitivity = cameraSensitivityForTouch(cameraSensitivity);
}

void Mobile_TouchInput::update() {
  // Fingers are read first so that lookAround() works with this frame's input. Without a right
  // finger the view holds still.
  trackFingers();
  if (rightFingerId != -1) lookAround();
}

void Mobile_TouchInput::trackFingers() {
  const float dt = Time::deltaTime();
  for (int i = 0; i < Input::touchCount(); ++i) {
    Touch t = Input::getTouch(i);
    switch (t.phase) {
      case TouchPhase::Began:
        // Each half keeps the first finger that lands on it. A second one on a claimed half gets
        // no id, so its later phases match nothing here.
        if (t.position.x < halfScreenWidth && leftFingerId == -1)
          leftFingerId = t.fingerId;
        else if (t.position.x > halfScreenWidth && rightFingerId == -1)
          rightFingerId = t.fingerId;
        break;
      case TouchPhase::Moved:
        if (t.fingerId == rightFingerId) lookInput = t.deltaPosition * cameraSensitivity * dt;
        break;
      case TouchPhase::Stationary:
        // lookInput holds its value between frames, so without this reset the view would go on
        // turning under a resting finger.
        if (t.fingerId == rightFingerId) lookInput = Vector2::zero();
        break;
      case TouchPhase::Ended:
      case TouchPhase::Canceled:
        if (t.fingerId == leftFingerId) {
          leftFingerId = -1;
        } else if (t.fingerId == rightFingerId) {
          rightFingerId = -1;
          lookInput = Vector2::zero();
        }
        break;
    }
  }
}

void Mobile_TouchInput::lookAround() {
  const float dt = Time::deltaTime();
  // Closes a share of the remaining gap: smoothing 31 at 1/60 s gives about 0.52 per frame. The
  // clamp to 1 keeps a frame longer than 1/31 s from overshooting the target.
  smoothedLookInput += (lookInput - smoothedLookInput) * Mathf::clamp(smoothing * dt, 0.0f, 1.0f);
  // The limit applies to the running sum, so the view stops at straight up or down instead of
  // tipping over.
  cameraPitch = Mathf::clamp(cameraPitch - smoothedLookInput.y, -90.0f, 90.0f);
  pitch(*cameraTransform, cameraPitch);
  yaw(transform(), smoothedLookInput.x);
}

void Mobile_TouchInput::reflect(TypeBuilder<Mobile_TouchInput>& t) {
  t.classWide("Instance", Instance);
  t.field("cameraTransform", &Mobile_TouchInput::cameraTransform)
      .field("cameraSensitivity", &Mobile_TouchInput::cameraSensitivity)
      .field("smoothing", &Mobile_TouchInput::smoothing);
  t.op("UpdateSensitivity", &Mobile_TouchInput::UpdateSensitivity);
}

// --- Touch_Input ----------------------------------------------------------------------------

void Touch_Input::update() {
  if (Input::touchCount() < 1) return;
  Touch t = Input::getTouch(0);
  // Only the touch at index 0 counts, and only while it moves. In other phases the view stays
  // where it is.
  if (t.phase != TouchPhase::Moved) return;
  lookInput = t.deltaPosition * lookSensitivity * Time::deltaTime();
  xRotation = Mathf::clamp(xRotation - lookInput.y, -90.0f, 90.0f);
  pitch(*cameraTransform, xRotation);
  yaw(transform(), lookInput.x);
}

void Touch_Input::reflect(TypeBuilder<Touch_Input>& t) {
  t.field("lookSensitivity", &Touch_Input::lookSensitivity)
      .field("cameraTransform", &Touch_Input::cameraTransform);
}

// --- TouchMovement --------------------------------------------------------------------------

void TouchMovement::start() {
  // The running angles start from the camera's present pose, so the first drag turns the view from
  // there and not from zero.
  originalRot = cam->transform().eulerAngles();
  rotX = originalRot.x;
  rotY = originalRot.y;
}

void TouchMovement::fixedUpdate() {
  const float dt = Time::deltaTime();
  for (const Touch& t : Input::touches()) {
    if (t.phase == TouchPhase::Began) {
      inItTouch = t;
    } else if (t.phase == TouchPhase::Moved) {
      // Distance from the landing point, not from the previous frame: holding the finger away
      // keeps the view turning.
      float dx = inItTouch.position.x - t.position.x;
      float dy = inItTouch.position.y - t.position.y;
      // With the defaults, a finger whose y is 100 above its landing point gives dy = -100, and a
      // step of 0.02 s lowers rotX by 1 degree. The same step repeats for each Moved report.
      rotX -= dy * dt * upSpeed * direc;
      rotY -= dx * dt * upSpeed * direc;
      cam->transform().setEulerAngles({rotX, rotY, 0.0f});
    } else if (t.phase == TouchPhase::Ended) {
      inItTouch = Touch{};
      inItTouch.fingerId = 0;
      inItTouch.tapCount = 0;
    }
  }
}

void TouchMovement::reflect(TypeBuilder<TouchMovement>& t) {
  t.field("cam", &TouchMovement::cam)
      .field("upSpeed", &TouchMovement::upSpeed)
      .field("direc", &TouchMovement::direc);
}

// --- CameraRotator --------------------------------------------------------------------------

void CameraRotator::update() { yaw(transform(), speed * Time::deltaTime()); }

void CameraRotator::reflect(TypeBuilder<CameraRotator>& t) { t.field("speed", &CameraRotator::speed); }
