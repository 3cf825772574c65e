// GunFlash: the short light of a muzzle flash. It sits on a gun's MuzzleFlash object next to its
// ParticleSystem and a Light; every shot (HitscanGun::Fire) calls Flash(), which switches the
// light on for lightTime seconds. The light starts switched off. The arms' animation never
// touches the flash object, so every shot shows its flash whatever state the arms are in.
// Main thread only.
#pragma once

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/reflection.h"

namespace engine {
class Light;
}

class GunFlash : public engine::Behaviour {
 public:
  engine::Ref<engine::Light> flashLight;  // unset: the Light on this object
  float lightTime = 0.05f;                // seconds the light stays on per shot

  void start() override;
  void update() override;
  void Flash();

  static constexpr const char* kTypeName = "GunFlash";
  static void reflect(engine::TypeBuilder<GunFlash>& t);

 private:
  engine::Light* light();
  float offAt_ = -1.0f;
};
