// AimFovFollow: eases a camera's field of view to the one the aim camera's current state wants
// (CameraAimScript::currentFOV: wide at the hip, narrow while aiming), at smoothSpeed per
// second. Sits on the walker's camera. Main thread only.
#pragma once

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/reflection.h"

namespace engine {
class Camera;
}
class CameraAimScript;

class AimFovFollow : public engine::Behaviour {
 public:
  engine::Ref<CameraAimScript> aim;
  float smoothSpeed = 10.0f;

  void lateUpdate() override;
  static constexpr const char* kTypeName = "AimFovFollow";
  static void reflect(engine::TypeBuilder<AimFovFollow>& t);
};
