// The designer fields of BaseGun, registered for each subclass (PistolGun, RifleGun and
// SniperGun are scene types of their own). Included by the subclasses' .cpp files only: it
// needs every field's type complete.
#pragma once

#include "engine/anim/animator.h"
#include "engine/audio/audio_clip.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/render/particle_system.h"
#include "engine/ui/text.h"
#include "game/weapons/base_gun.h"
#include "game/weapons/camera_recoil.h"

// A base field's member pointer as one of the subclass (the registry is typed per class).
template <class G, class F>
F G::*asGun(F BaseGun::*member) {
  return static_cast<F G::*>(member);
}

template <class G>
void BaseGun::reflectBase(engine::TypeBuilder<G>& t) {
  t.field("fpsCam", asGun<G>(&BaseGun::fpsCam));
  t.field("Character", asGun<G>(&BaseGun::Character));
  t.field("Firing_Clip", asGun<G>(&BaseGun::Firing_Clip));
  t.field("muzzleFlash", asGun<G>(&BaseGun::muzzleFlash));
  t.field("Ground_impactEffect", asGun<G>(&BaseGun::Ground_impactEffect));
  t.field("Walls_impactEffect", asGun<G>(&BaseGun::Walls_impactEffect));
  t.field("Hit_impactEffect", asGun<G>(&BaseGun::Hit_impactEffect));
  t.field("AmmoEarnPanel", asGun<G>(&BaseGun::AmmoEarnPanel));
  t.field("recoilScript", asGun<G>(&BaseGun::recoilScript));
  t.field("bulletTrailPrefab", asGun<G>(&BaseGun::bulletTrailPrefab));
  t.field("firePoint", asGun<G>(&BaseGun::firePoint));
  t.field("AmmoInfo_text", asGun<G>(&BaseGun::AmmoInfo_text));
  t.field("GetAmmo_text", asGun<G>(&BaseGun::GetAmmo_text));
  t.field("spread", asGun<G>(&BaseGun::spread));
  t.field("range", asGun<G>(&BaseGun::range));
  t.field("impactForce", asGun<G>(&BaseGun::impactForce));
  t.field("fireRate", asGun<G>(&BaseGun::fireRate));
  t.field("reloadTime", asGun<G>(&BaseGun::reloadTime));
  t.field("shortReloadTime", asGun<G>(&BaseGun::shortReloadTime));
  t.field("maxAmmo", asGun<G>(&BaseGun::maxAmmo));
  t.field("trailSpeed", asGun<G>(&BaseGun::trailSpeed));
  t.field("minDamage", asGun<G>(&BaseGun::minDamage));
  t.field("maxDamage", asGun<G>(&BaseGun::maxDamage));
  t.field("currentAmmo", asGun<G>(&BaseGun::currentAmmo));
  t.field("magazine_Size", asGun<G>(&BaseGun::magazine_Size));
  t.field("GetAmmo", asGun<G>(&BaseGun::GetAmmo));
  t.field("isShooting", asGun<G>(&BaseGun::isShooting));
  t.field("isReloading", asGun<G>(&BaseGun::isReloading));
  t.field("nextTime_Tofire", asGun<G>(&BaseGun::nextTime_Tofire));
  t.op("RefreshAmmoUI", static_cast<void (G::*)()>(&BaseGun::RefreshAmmoUI));
}
