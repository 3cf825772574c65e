// HeadBob: the camera sway of walking. The camera's local position follows a figure-of-eight
// whose phase advances with the distance walked, so faster steps bob faster; one horizontal
// cycle spans two steps and the vertical bob dips once per step (VerticalToHorizontalRatio).
// The controller asks for the position every physics step with its current speed.
#pragma once

#include "engine/core/ref.h"
#include "engine/math/vector3.h"

namespace engine {

class Transform;

struct HeadBob {
  float HorizontalBobRange = 0.1f;  // metres left and right
  float VerticalBobRange = 0.08f;   // metres up and down
  float VerticalToHorizontalRatio = 2.0f;

  // `camera` is the transform that bobs; `baseInterval` the distance of one step.
  void setup(Transform* camera, float baseInterval);
  // Local position for walking at `speed` m/s during `dt` seconds.
  Vector3 doHeadBob(float speed, float dt);
  Vector3 originalPosition() const { return original_; }

  static void registerType();

 private:
  Vector3 original_{};
  float interval_ = 1.0f;
  float cycleX_ = 0.0f;
  float cycleY_ = 0.0f;
};

}  // namespace engine
