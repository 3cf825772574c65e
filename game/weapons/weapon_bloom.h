// WeaponBloom: how far a bullet of the projectile rig may stray. BloomAngle() takes the bloom
// from how the walker moves — standing defaultBloomAngle (3 degrees), walking ×1.5, running ×2,
// crouched ×0.5 and ×1.5 more while moving crouched — halves it while the aim camera is aiming,
// and returns the muzzle's local Euler angles plus a uniform random offset of up to that many
// degrees on each axis (drawn x, y, z). A state the bloom does not know keeps the last value.
// Called by WeaponManager for every shot; the walker and aim camera are found in the parents
// before the first frame. Main thread only.
#pragma once

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/reflection.h"
#include "engine/math/vector3.h"

namespace engine {
class Transform;
}
class CameraAimScript;
class MovementScript;

class WeaponBloom : public engine::Behaviour {
 public:
  float defaultBloomAngle = 3.0f;
  float walkBloomMultiplier = 1.5f;
  float runBloomMultiplier = 2.0f;
  float crouchBloomMultiplier = 0.5f;
  float adsBloomMultiplier = 0.5f;
  engine::Ref<MovementScript> movement;
  engine::Ref<CameraAimScript> aiming;
  float currentBloom = 0.0f;  // degrees, of the latest shot

  engine::Vector3 BloomAngle(engine::Transform& bulletPos);

  void start() override;

  static constexpr const char* kTypeName = "WeaponBloom";
  static void reflect(engine::TypeBuilder<WeaponBloom>& t);
};
