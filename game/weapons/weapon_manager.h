// WeaponManager: the trigger of the projectile rig. A shot turns the muzzle (bulletPos) to the
// aim camera's aimPos, adds the bloom's random angle, plays the shot, kicks the Recoil, flashes
// the muzzle (particles and a light that fades back to dark at lightReturnSpeed), takes one
// round from the AmmoSystem and launches bulletPerShot physical bullets along the muzzle with an
// impulse of bulletVelocity; the bullets remove themselves (their templates carry a Bullet
// component). It fires no faster than once per fireRate seconds, never with an empty magazine
// or while the ActionStateManager is reloading: once per click when semiAuto, otherwise while
// the left mouse button is held. Logs "Fire" after each shot.
//
// Before the first frame it takes its recoil, sound source, ammunition and bloom from its own
// object, the aim camera and action states from its parents and the flash from its children.
// Main thread only.
#pragma once

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/reflection.h"

#include <memory>

namespace engine {
class AudioClip;
class AudioSource;
class GameObject;
class Light;
class ParticleSystem;
class Transform;
}  // namespace engine
class ActionStateManager;
class AmmoSystem;
class CameraAimScript;
class Recoil;
class WeaponBloom;

class WeaponManager : public engine::Behaviour {
 public:
  float fireRate = 0.1f;       // least seconds between shots
  float fireRateTimer = 0.0f;  // seconds since the last shot
  bool semiAuto = false;
  engine::Ref<engine::GameObject> bullet;  // template with a Rigidbody
  float bulletVelocity = 40.0f;            // impulse per bullet
  engine::Ref<engine::Transform> bulletPos;
  int bulletPerShot = 1;
  std::shared_ptr<engine::AudioClip> gunFire;
  std::shared_ptr<engine::AudioClip> gunEmptyMag;
  engine::Ref<engine::AudioSource> audioSource;
  engine::Ref<AmmoSystem> ammo;
  engine::Ref<ActionStateManager> actions;
  engine::Ref<CameraAimScript> camAim;
  engine::Ref<Recoil> recoil;
  engine::Ref<WeaponBloom> bloom;
  engine::Ref<engine::Light> muzzleFlashLight;
  engine::Ref<engine::ParticleSystem> muzzleFlashParticle;
  float lightIntensity = 0.0f;
  float lightReturnSpeed = 20.0f;

  bool ShouldFire();
  void Fire();
  void TriggerMuzzleFlash();

  void start() override;
  void update() override;

  static constexpr const char* kTypeName = "WeaponManager";
  static void reflect(engine::TypeBuilder<WeaponManager>& t);
};
