/*
 * Replaces the pistol's reflected tuning values with fixed numbers in start().
 */
#include "game/weapons/pistol_gun.h"

#include "game/weapons/base_gun_fields.h"

void PistolGun::start() {
  spread = 0.015f;
  maxAmmo = 12;
  magazine_Size = 36;
  minDamage = 15;
  maxDamage = 30;
  impactForce = 100.0f;
  fireRate = 2.2f;
  reloadTime = 3.2f;
  shortReloadTime = 2.0f;
  // Comes after maxAmmo is set, so the magazine starts with 12.
  currentAmmo = maxAmmo;
}

void PistolGun::reflect(engine::TypeBuilder<PistolGun>& t) { reflectBase(t); }
