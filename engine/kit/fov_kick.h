// FovKick: the field-of-view kick of a first-person camera. Sprinting widens the view a little
// over TimeToIncrease seconds (kickUp) and walking brings it back over TimeToDecrease
// (kickDown), eased so the change never jerks. The routines run on whichever behaviour starts
// them (the character controller), so stopping that behaviour's routines stops a kick.
#pragma once

#include "engine/core/ref.h"
#include "engine/core/routine.h"

namespace engine {

class Camera;

struct FovKick {
  float FOVIncrease = 3.0f;     // degrees added at full kick
  float TimeToIncrease = 1.0f;  // seconds to reach it
  float TimeToDecrease = 1.0f;  // seconds to come back

  void setup(Camera* camera);
  Routine kickUp();
  Routine kickDown();
  // The field of view the camera had at setup.
  float originalFov() const { return originalFov_; }

  static void registerType();

 private:
  Ref<Camera> camera_;
  float originalFov_ = 60.0f;
};

// Smooth ease in and out over 0..1.
float easeInOut(float t);

}  // namespace engine
