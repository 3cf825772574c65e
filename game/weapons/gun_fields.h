// The designer fields the pistol and the rifle share (same names, same meaning), registered
// once for both. The sniper rifle names several of them differently and registers its own.
#pragma once

#include "engine/core/reflection.h"

template <class G>
void reflectPistolAndRifleFields(engine::TypeBuilder<G>& t) {
  t.field("fpsCam", &G::fpsCam);
  t.field("Character", &G::Character);
  t.field("Firing_Clip", &G::Firing_Clip);
  t.field("recoilScript", &G::recoilScript);
  t.field("muzzleFlash", &G::muzzleFlash);
  t.field("Ground_impactEffect", &G::Ground_impactEffect);
  t.field("Walls_impactEffect", &G::Walls_impactEffect);
  t.field("Hit_impactEffect", &G::Hit_impactEffect);
  t.field("AmmoEarnPanel", &G::AmmoEarnPanel);
  t.field("bulletTrailPrefab", &G::bulletTrailPrefab);
  t.field("firePoint", &G::firePoint);
  t.field("AmmoInfo_text", &G::AmmoInfo_text);
  t.field("GetAmmo_text", &G::GetAmmo_text);
  t.field("spread", &G::spread);
  t.field("range", &G::range);
  t.field("impactForce", &G::impactForce);
  t.field("fireRate", &G::fireRate);
  t.field("Short_reloadTime", &G::Short_reloadTime);
  t.field("Full_reloadTime", &G::Full_reloadTime);
  t.field("maxAmmo", &G::maxAmmo);
  t.field("damage", &G::damage);
  t.field("trailSpeed", &G::trailSpeed);
  t.field("currentAmmo", &G::currentAmmo);
  t.field("magazine_Size", &G::magazine_Size);
  t.field("GetAmmo", &G::GetAmmo);
  t.field("isShooting", &G::isShooting);
  t.field("isReloading", &G::isReloading);
  t.field("nextTime_Tofire", &G::nextTime_Tofire);
}
