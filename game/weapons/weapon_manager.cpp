/*
 * Runs the shot cycle of a gun that launches physical bullets: update() asks ShouldFire(), lets
 * Fire() carry out the shot and then fades the flash light. The magazine count is shared through
 * AmmoSystem, and the reload state is read from ActionStateManager. start() has to find every
 * component first, because the later steps use them directly.
 */
#include "game/weapons/weapon_manager.h"

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/input/input.h"
#include "engine/math/mathf.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/light.h"
#include "engine/render/particle_system.h"
#include "game/player/camera_aim_script.h"
#include "game/weapons/action_state_manager.h"
#include "game/weapons/ammo_system.h"
#include "game/weapons/recoil.h"
#include "game/weapons/weapon_bloom.h"

using namespace engine;

void WeaponManager::start() {
  recoil = getComponent<Recoil>();
  audioSource = getComponent<AudioSource>();
  ammo = getComponent<AmmoSystem>();
  bloom = getComponent<WeaponBloom>();
  camAim = getComponentInParent<CameraAimScript>();
  actions = getComponentInParent<ActionStateManager>();
  muzzleFlashLight = getComponentInChildren<Light>();
  muzzleFlashParticle = getComponentInChildren<ParticleSystem>();
  // The light's set brightness is saved before it is darkened; in the other order each flash would
  // be restored to zero.
  lightIntensity = muzzleFlashLight->intensity;
  muzzleFlashLight->intensity = 0.0f;
  // The interval counts as already elapsed, so the first shot is not delayed.
  fireRateTimer = fireRate;
}

void WeaponManager::update() {
  if (ShouldFire()) Fire();
  Light& light = *muzzleFlashLight;
  // Removes a share of the remaining brightness each frame: at 60 frames per second 20 / 60 is
  // about a third. The clamp stops a frame longer than 0.05 seconds from driving the intensity
  // below zero.
  light.intensity += (0.0f - light.intensity) * Mathf::clamp01(lightReturnSpeed * Time::deltaTime());
}

bool WeaponManager::ShouldFire() {
  // The timer grows even while the trigger is idle, so this is to be called once per frame.
  fireRateTimer += Time::deltaTime();
  if (fireRateTimer < fireRate) return false;
  if (ammo->currentAmmo == 0) return false;
  // The current state is compared by address with the manager's own Reload state.
  if (actions->currentState == &actions->Reload) return false;
  return semiAuto ? Input::getMouseButtonDown(MouseButton::Left) : Input::getMouseButton(MouseButton::Left);
}

void WeaponManager::Fire() {
  fireRateTimer = 0.0f;
  Transform& muzzle = *bulletPos;
  // Aiming afresh for each shot discards the random angle of the previous one, so bloom does not
  // build up. It must precede BloomAngle(), which starts from the muzzle's current local angles.
  muzzle.lookAt(camAim->aimPos->position());
  muzzle.setLocalEulerAngles(bloom->BloomAngle(muzzle));
  audioSource->playOneShot(gunFire);
  recoil->TriggerRecoil();
  TriggerMuzzleFlash();
  ammo->currentAmmo -= 1;
  // One round pays for the whole loop, and the bloom was drawn once, so all bullets of a shot
  // leave in the same direction.
  for (int i = 0; i < bulletPerShot; ++i) {
    GameObject* shot = instantiate(*bullet, muzzle.position(), muzzle.rotation());
    if (Rigidbody* body = shot ? shot->getComponent<Rigidbody>() : nullptr)
      body->addForce(muzzle.forward() * bulletVelocity, ForceMode::Impulse);
  }
  Log::info("Fire");
}

void WeaponManager::TriggerMuzzleFlash() {
  muzzleFlashParticle->play();
  // Sets the brightness rather than adding to it, so rapid shots never exceed the saved intensity.
  muzzleFlashLight->intensity = lightIntensity;
}

void WeaponManager::reflect(TypeBuilder<WeaponManager>& t) {
  t.field("fireRate", &WeaponManager::fireRate);
  t.field("fireRateTimer", &WeaponManager::fireRateTimer);
  t.field("semiAuto", &WeaponManager::semiAuto);
  t.field("bullet", &WeaponManager::bullet);
  t.field("bulletVelocity", &WeaponManager::bulletVelocity);
  t.field("bulletPos", &WeaponManager::bulletPos);
  t.field("bulletPerShot", &WeaponManager::bulletPerShot);
  t.field("gunFire", &WeaponManager::gunFire);
  t.field("gunEmptyMag", &WeaponManager::gunEmptyMag);
  t.field("audioSource", &WeaponManager::audioSource);
  t.field("ammo", &WeaponManager::ammo);
  t.field("actions", &WeaponManager::actions);
  t.field("camAim", &WeaponManager::camAim);
  t.field("recoil", &WeaponManager::recoil);
  t.field("bloom", &WeaponManager::bloom);
  t.field("muzzleFlashLight", &WeaponManager::muzzleFlashLight);
  t.field("muzzleFlashParticle", &WeaponManager::muzzleFlashParticle);
  t.field("lightIntensity", &WeaponManager::lightIntensity);
  t.field("lightReturnSpeed", &WeaponManager::lightReturnSpeed);
}
