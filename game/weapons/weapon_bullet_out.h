// WeaponBulletOut: throws objects out sideways from the projectile rig's muzzle (spent brass,
// a shell), on the same trigger as WeaponManager but without regard to a running reload: each
// "shot" turns bulletPos to the aim point, takes a round from the AmmoSystem and launches
// bulletPerShot instances along the muzzle's right with an impulse of bulletVelocity. Logs
// "Fire". Before the first frame it takes the aim camera from its parents and the ammunition
// from its own object. Main thread only.
#pragma once

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/reflection.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine
class AmmoSystem;
class CameraAimScript;

class WeaponBulletOut : public engine::Behaviour {
 public:
  float fireRate = 0.1f;
  float fireRateTimer = 0.0f;
  bool semiAuto = false;
  engine::Ref<engine::GameObject> bullet;
  float bulletVelocity = 2.0f;
  engine::Ref<engine::Transform> bulletPos;
  int bulletPerShot = 1;
  engine::Ref<AmmoSystem> ammo;
  engine::Ref<CameraAimScript> camAim;

  bool ShouldFire();
  void Fire();

  void start() override;
  void update() override;

  static constexpr const char* kTypeName = "WeaponBulletOut";
  static void reflect(engine::TypeBuilder<WeaponBulletOut>& t);
};
