/*
 * Replaces the rifle's reflected tuning values with fixed numbers in start().
 */
#include "game/weapons/rifle_gun.h"

#include "game/weapons/base_gun_fields.h"

void RifleGun::start() {
  spread = 0.03f;
  maxAmmo = 30;
  magazine_Size = 180;
  minDamage = 15;
  maxDamage = 30;
  impactForce = 150.0f;
  fireRate = 10.0f;
  reloadTime = 0.5f;
  shortReloadTime = 2.0f;
  // Comes after maxAmmo is set, so the magazine starts with 30.
  currentAmmo = maxAmmo;
}

void RifleGun::reflect(engine::TypeBuilder<RifleGun>& t) { reflectBase(t); }
