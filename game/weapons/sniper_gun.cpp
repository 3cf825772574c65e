/*
 * Adds a scope, a pause after each shot and a two-phase reload to BaseGun. Both routines hold
 * isReloading while they wait, so it marks the gun as busy, not just as refilling. Scope state is
 * separate and can change during either wait.
 */
#include "game/weapons/sniper_gun.h"

#include "game/weapons/base_gun_fields.h"

#include "engine/anim/animator.h"
#include "engine/core/game_object.h"
#include "engine/input/input.h"
#include "engine/ui/image.h"
#include "game/common/device_manager.h"
#include "game/weapons/weapon_sway.h"

using namespace engine;

// emptyReloadTime is not set here, so the designer's value stands.
void SniperGun::start() {
  spread = 0.03f;
  maxAmmo = 10;
  magazine_Size = 90;
  minDamage = 95;
  maxDamage = 112;
  impactForce = 150.0f;
  fireRate = 1.0f;
  reloadTime = 2.0f;
  trailSpeed = 400.0f;
  currentAmmo = maxAmmo;
}

void SniperGun::onEnable() {
  // The base runs first; then the flag and the animator are reset together so that they agree when
  // the gun is drawn again.
  BaseGun::onEnable();
  isScoped = false;
  setAnimBool("isScoped", false);
}

void SniperGun::update() {
  BaseGun::update();
  if (!Device_Manager::isMobilePlatform() && Input::getMouseButtonDown(MouseButton::Right)) ToggleScope();
}

void SniperGun::Fire() {
  BaseGun::Fire();
  // Starts after the base has fired, and runs for every shot.
  startRoutine(ShotReload());
}

// The pause after a shot, not the base's ShortReload.
Routine SniperGun::ShotReload() {  // NOLINT(bugprone-virtual-near-miss)
  isReloading = true;
  setAnimBool("shotReloading", true);
  co_await wait(reloadTime);
  setAnimBool("shotReloading", false);
  isReloading = false;
}

// Rounds move only after both waits: 2 s plus 0.15 s by default, so 2.15 s. The second phase
// borrows the after-shot animation flag.
Routine SniperGun::Reload() {
  isReloading = true;
  setAnimBool("isReloading", true);
  co_await wait(reloadTime);
  setAnimBool("isReloading", false);
  setAnimBool("shotReloading", true);
  co_await wait(emptyReloadTime);
  setAnimBool("shotReloading", false);
  ReloadAmmo();
}

void SniperGun::ToggleScope() {
  isScoped = !isScoped;
  setAnimBool("isScoped", isScoped);
  // Lowering the scope always gives the standard spread back, not the designer's.
  spread = isScoped ? 0.0f : kUnscopedSpread;
  // These four references are used unchecked and must be assigned before the scope is first
  // toggled.
  weaponSway->setEnabled(!isScoped);
  Grenade_Button->setEnabled(!isScoped);
  CrossHairUI->setActive(!isScoped);
  Switching_Button->setActive(!isScoped);
}

void SniperGun::reflect(TypeBuilder<SniperGun>& t) {
  // Registers the fields shared with the other class-based guns; only the sniper's own follow.
  reflectBase(t);
  t.field("CrossHairUI", &SniperGun::CrossHairUI);
  t.field("Switching_Button", &SniperGun::Switching_Button);
  t.field("Grenade_Button", &SniperGun::Grenade_Button);
  t.field("weaponSway", &SniperGun::weaponSway);
  t.field("isScoped", &SniperGun::isScoped);
  t.field("emptyReloadTime", &SniperGun::emptyReloadTime);
}
