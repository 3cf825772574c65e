// Recoil: the kick-back of the projectile rig. Each TriggerRecoil() adds kickBackAmount (-1 by
// default: backwards along local z) to the kick; every frame the kick decays towards 0
// (returnSpeed) and the applied offset follows it (kickBackSpeed), and cameraRecoil's local
// position is set to (0, 0, offset). Quick shots stack; the object springs home once firing
// stops. The smoothing state survives the object being switched off. Called by WeaponManager;
// main thread only.
#pragma once

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/reflection.h"

namespace engine {
class Transform;
}

class Recoil : public engine::Behaviour {
 public:
  engine::Ref<engine::Transform> cameraRecoil;
  float kickBackAmount = -1.0f;
  float kickBackSpeed = 10.0f;
  float returnSpeed = 20.0f;
  float currentRecoilPos = 0.0f;
  float finalRecoilPos = 0.0f;

  void TriggerRecoil();
  void update() override;

  static constexpr const char* kTypeName = "Recoil";
  static void reflect(engine::TypeBuilder<Recoil>& t);
};
