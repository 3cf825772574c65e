/*
 * Eases a camera's field of view between the value stored by setup and that value plus
 * FOVIncrease, one step per frame. setup must come first, since both routines end at once without
 * a camera.
 */
#include "engine/kit/fov_kick.h"

#include "engine/core/reflection.h"
#include "engine/core/time.h"
#include "engine/math/mathf.h"
#include "engine/render/camera.h"

namespace engine {

// Input outside 0..1 is clamped; 0.25 gives about 0.16 and 0.5 gives 0.5.
float easeInOut(float t) {
  t = Mathf::clamp01(t);
  return t * t * (3.0f - 2.0f * t);
}

void FovKick::setup(Camera* camera) {
  camera_ = camera;
  if (camera) originalFov_ = camera->fieldOfView;
}

Routine FovKick::kickUp() {
  Camera* cam = camera_.get();
  if (!cam) co_return;
  // Start from wherever an interrupted kick left the view: the share of the kick already done.
  float to = originalFov_ + FOVIncrease;
  // The floor keeps t / span from dividing by zero when the time is set to 0.
  float span = std::max(0.0001f, TimeToIncrease);
  float done = FOVIncrease > 0.0f ? Mathf::clamp01((cam->fieldOfView - originalFov_) / FOVIncrease) : 1.0f;
  for (float t = done * span; t < span; t += Time::deltaTime()) {
    // Fetched again after every wait, because the camera may be destroyed between frames.
    if (!(cam = camera_.get())) co_return;
    cam->fieldOfView = originalFov_ + FOVIncrease * easeInOut(t / span);
    co_await nextFrame();
  }
  if ((cam = camera_.get())) cam->fieldOfView = to;
}

Routine FovKick::kickDown() {
  Camera* cam = camera_.get();
  if (!cam) co_return;
  float span = std::max(0.0001f, TimeToDecrease);
  float remaining =
      FOVIncrease > 0.0f ? Mathf::clamp01((cam->fieldOfView - originalFov_) / FOVIncrease) : 0.0f;
  for (float t = (1.0f - remaining) * span; t < span; t += Time::deltaTime()) {
    if (!(cam = camera_.get())) co_return;
    cam->fieldOfView = originalFov_ + FOVIncrease * (1.0f - easeInOut(t / span));
    co_await nextFrame();
  }
  // The loop's last step falls short of span, so the exact end value is set here.
  if ((cam = camera_.get())) cam->fieldOfView = originalFov_;
}

void FovKick::registerType() {
  TypeRegistry::instance().structure<FovKick>("FovKick", [](StructBuilder<FovKick>& b) {
    b.field("FOVIncrease", &FovKick::FOVIncrease)
        .field("TimeToIncrease", &FovKick::TimeToIncrease)
        .field("TimeToDecrease", &FovKick::TimeToDecrease);
  });
}

}  // namespace engine
