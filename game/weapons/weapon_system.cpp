/*
 * Drives a ray-based burst gun from update(), which reads the trigger, starts a reload when the
 * magazine runs dry and refreshes the label. Shoot() re-queues itself by name until the burst or
 * the magazine is used up, so later shots of a burst come from delayed calls and not from
 * Inputs(). The flags readytoShoot and reloading gate new bursts, and rounds move from
 * magazineSize to bulletsLeft only at the end of Reload().
 */
#include "game/weapons/weapon_system.h"

#include "engine/anim/animator.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/transform.h"
#include "engine/input/virtual_input.h"
#include "engine/math/quaternion.h"
#include "engine/physics/physics.h"
#include "engine/render/camera.h"
#include "engine/ui/text.h"
#include "game/enemies/enemy_health.h"
#include "game/weapons/hud_label.h"

#include <fmt/format.h>

#include <algorithm>

using namespace engine;

void WeaponSystem::awake() {
  readytoShoot = true;
  // Overwrites whatever bulletsLeft was set to; the capacity decides the starting load.
  bulletsLeft = bullets;
}

void WeaponSystem::onEnable() {
  // A reload interrupted by disabling never reaches its last line. Left true, the flag would make
  // update() return early from then on.
  reloading = false;
  setAnimBool("isReloading", false);
}

void WeaponSystem::update() {
  if (bulletsLeft == 0 && magazineSize == 0) {
    setAnimBool("isShooting", false);
    return;
  }
  if (reloading) return;
  Inputs();
  // Placed after Inputs() so that a shot which empties the magazine can start the reload in the
  // same frame.
  if (bulletsLeft == 0 && magazineSize > 0 && !reloading) startRoutine(Reload());
  setLabelText(Ammotxt, fmt::format("{}/{}", bulletsLeft, magazineSize));
}

void WeaponSystem::Inputs() {
  shooting = VirtualInput::getButton("Fire");
  if (readytoShoot && shooting && !reloading && bulletsLeft > 0) {
    // Sets the length of the burst; Shoot() counts it down.
    bulletShot = bulletPertap;
    Shoot();
  }
}

void WeaponSystem::Shoot() {
  readytoShoot = false;
  const float dx = Random::range(-spread, spread);
  const float dy = Random::range(-spread, spread);
  const Transform& cam = fpsCam->transform();
  // Normalised again because the offset changes the vector's length.
  const Vector3 direction = (cam.forward() + Vector3(dx, dy, 0.0f)).normalized();
  // The hit is a member, so it is cleared to keep a miss from leaving the previous shot's result
  // behind.
  raycastHit = RaycastHit{};
  if (Physics::raycast(cam.position(), direction, raycastHit, range, whatIsenemy)) {
    Collider* struck = raycastHit.collider.get();
    if (struck) {
      Log::info("{}", struck->name());
      if (struck->compareTag("Enemy Skeleton"))
        // The limbs of a ragdoll target carry the colliders; its health sits on the body above them.
        if (EnemyHealth* target = struck->getComponentInParent<EnemyHealth>())
          target->TakeDamage(static_cast<float>(damage));
    }
    // Any hit leaves a hole, whatever the collider's tag, turned to face along the surface normal.
    if (GameObject* hole = bulletHole.get())
      instantiate(*hole, raycastHit.point, Quaternion::lookRotation(raycastHit.normal));
  }
  if (GameObject* flash = muzzeleFlash.get())
    instantiate(*flash, attackPoint->position(), Quaternion::identity());

  bulletsLeft -= 1;
  bulletShot -= 1;
  invoke("ResetShot", timeBTshooting);
  // With bulletPertap 3 the counter goes 2, 1, 0, giving shots at 0, 0.08 and 0.16 seconds. A
  // magazine holding two rounds ends the burst after the second.
  if (bulletShot > 0 && bulletsLeft > 0) invoke("Shoot", timeBTshots);
}

void WeaponSystem::ResetShot() { readytoShoot = true; }

void WeaponSystem::Half_Reloading() {
  // With a capacity of 30, a request at 29 or 30 rounds does nothing, nor does one with an empty
  // reserve or during a reload.
  if (bulletsLeft <= 28 && magazineSize > 0 && !reloading) startRoutine(Reload());
}

Routine WeaponSystem::Reload() {
  reloading = true;
  if (bulletsLeft > 0)
    setAnimBool("normalReloading", true);
  else
    setAnimBool("isReloading", true);
  // Both waits run for either kind of reload, 2 seconds in total with the defaults; only the
  // animation flag differs.
  co_await wait(reloadTime);
  setAnimBool("normalReloading", false);
  co_await wait(empty_reloadTime);
  setAnimBool("isReloading", false);
  // Limited by the reserve and by the free space: 12 loaded and 90 in reserve moves 18, leaving 30
  // and 72; with 5 in reserve it moves 5, leaving 17 and 0. The lower bound of zero keeps an
  // overfull magazine from giving rounds back.
  const int moved = std::max(0, std::min(magazineSize, bullets - bulletsLeft));
  bulletsLeft += moved;
  magazineSize -= moved;
  Log::info("-25");
  // Cleared last, so update() takes input again only once the counts are settled.
  reloading = false;
}

void WeaponSystem::setAnimBool(const char* name, bool value) {
  // The animator is optional; without one the gun works unanimated.
  if (Animator* a = animator.get()) a->setBool(name, value);
}

void WeaponSystem::reflect(TypeBuilder<WeaponSystem>& t) {
  t.field("damage", &WeaponSystem::damage);
  t.field("timeBTshooting", &WeaponSystem::timeBTshooting);
  t.field("spread", &WeaponSystem::spread);
  t.field("range", &WeaponSystem::range);
  t.field("reloadTime", &WeaponSystem::reloadTime);
  t.field("empty_reloadTime", &WeaponSystem::empty_reloadTime);
  t.field("timeBTshots", &WeaponSystem::timeBTshots);
  t.field("bulletPertap", &WeaponSystem::bulletPertap);
  t.field("magazineSize", &WeaponSystem::magazineSize);
  t.field("allowButtonHold", &WeaponSystem::allowButtonHold);
  t.field("bulletsLeft", &WeaponSystem::bulletsLeft);
  t.field("bulletShot", &WeaponSystem::bulletShot);
  t.field("bullets", &WeaponSystem::bullets);
  t.field("shooting", &WeaponSystem::shooting);
  t.field("readytoShoot", &WeaponSystem::readytoShoot);
  t.field("reloading", &WeaponSystem::reloading);
  t.field("fpsCam", &WeaponSystem::fpsCam);
  t.field("attackPoint", &WeaponSystem::attackPoint);
  t.field("whatIsenemy", &WeaponSystem::whatIsenemy);
  t.field("muzzeleFlash", &WeaponSystem::muzzeleFlash);
  t.field("bulletHole", &WeaponSystem::bulletHole);
  t.field("Ammotxt", &WeaponSystem::Ammotxt);
  t.field("animator", &WeaponSystem::animator);
  // These names are the strings Shoot() passes to invoke(), so a rename has to change both places.
  t.op("Shoot", &WeaponSystem::Shoot);
  t.op("ResetShot", &WeaponSystem::ResetShot);
  t.op("Half_Reloading", &WeaponSystem::Half_Reloading);
}
