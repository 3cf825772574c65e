/*
 * Polls the trigger every frame and, when a shot is due, spends one round and pushes spawned
 * objects out along the muzzle's right axis. ShouldFire() both advances the timer and decides, and
 * Fire() sets the timer back to zero.
 */
#include "game/weapons/weapon_bullet_out.h"

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/input/input.h"
#include "engine/physics/rigidbody.h"
#include "game/player/camera_aim_script.h"
#include "game/weapons/ammo_system.h"

using namespace engine;

void WeaponBulletOut::start() {
  camAim = getComponentInParent<CameraAimScript>();
  ammo = getComponent<AmmoSystem>();
  // Starting with a full timer lets the first trigger pull fire without waiting.
  fireRateTimer = fireRate;
}

void WeaponBulletOut::update() {
  if (ShouldFire()) Fire();
}

bool WeaponBulletOut::ShouldFire() {
  // Time is added on each call, so this must run exactly once per frame; a second call would
  // shorten the interval.
  fireRateTimer += Time::deltaTime();
  if (fireRateTimer < fireRate) return false;
  if (ammo->currentAmmo == 0) return false;
  // With semiAuto only the frame of the press counts, so a click made during the interval is lost.
  return semiAuto ? Input::getMouseButtonDown(MouseButton::Left) : Input::getMouseButton(MouseButton::Left);
}

void WeaponBulletOut::Fire() {
  fireRateTimer = 0.0f;
  Transform& muzzle = *bulletPos;
  // Must come before the loop, which takes the rotation and the right axis from the turned muzzle.
  muzzle.lookAt(camAim->aimPos->position());
  ammo->currentAmmo -= 1;
  for (int i = 0; i < bulletPerShot; ++i) {
    GameObject* shot = instantiate(*bullet, muzzle.position(), muzzle.rotation());
    // A template without a Rigidbody is still spawned but gets no impulse.
    if (Rigidbody* body = shot ? shot->getComponent<Rigidbody>() : nullptr)
      body->addForce(muzzle.right() * bulletVelocity, ForceMode::Impulse);
  }
  Log::info("Fire");
}

void WeaponBulletOut::reflect(TypeBuilder<WeaponBulletOut>& t) {
  t.field("fireRate", &WeaponBulletOut::fireRate);
  t.field("fireRateTimer", &WeaponBulletOut::fireRateTimer);
  t.field("semiAuto", &WeaponBulletOut::semiAuto);
  t.field("bullet", &WeaponBulletOut::bullet);
  t.field("bulletVelocity", &WeaponBulletOut::bulletVelocity);
  t.field("bulletPos", &WeaponBulletOut::bulletPos);
  t.field("bulletPerShot", &WeaponBulletOut::bulletPerShot);
  t.field("ammo", &WeaponBulletOut::ammo);
  t.field("camAim", &WeaponBulletOut::camAim);
}
