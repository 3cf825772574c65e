/*
 * Holds the scope toggle and the field registration of the hitscan sniper rifle; firing and
 * reloading come from the HitscanGun template. ScopeIn writes isScoped, which ScopeZoom reads
 * through Instance to narrow the camera, so the view follows without a call from here.
 */
#include "game/weapons/sniper_gun_script.h"

#include "engine/anim/animator.h"
#include "engine/audio/audio_clip.h"
#include "engine/core/game_object.h"
#include "engine/render/particle_system.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/weapons/camera_recoil.h"
#include "game/weapons/weapon_sway.h"

// One call raises the scope and the next lowers it: spread goes from 0.03 to 0 and back to 0.03.
// Ammunition and reload state are not consulted.
void SniperGun_Script::ScopeIn() {
  isScoped = !isScoped;
  // Only the animator may be unset; the references used below are not checked and must be
  // assigned.
  if (engine::Animator* a = Character.get()) a->setBool("isScoped", isScoped);
  // Lowering the scope always gives the standard spread back, not the designer's.
  spread = isScoped ? 0.0f : kUnscopedSpread;
  weaponSway->setEnabled(!isScoped);
  Grenade_Button->setEnabled(!isScoped);
  CrossHairUI->setActive(!isScoped);
  Switching_Button->setActive(!isScoped);
}

void SniperGun_Script::reflect(engine::TypeBuilder<SniperGun_Script>& t) {
  // Instance belongs to the class, not to one gun, so it is registered apart from the fields.
  t.classWide("Instance", Instance);
  using G = SniperGun_Script;
  t.field("fpsCam", &G::fpsCam);
  t.field("Character", &G::Character);
  t.field("Firing_Clip", &G::Firing_Clip);
  t.field("muzzleFlash", &G::muzzleFlash);
  t.field("Ground_impactEffect", &G::Ground_impactEffect);
  t.field("Walls_impactEffect", &G::Walls_impactEffect);
  t.field("Hit_impactEffect", &G::Hit_impactEffect);
  t.field("AmmoEarnPanel", &G::AmmoEarnPanel);
  t.field("CrossHairUI", &G::CrossHairUI);
  t.field("Switching_Button", &G::Switching_Button);
  t.field("Grenade_Button", &G::Grenade_Button);
  t.field("recoilScript", &G::recoilScript);
  t.field("weaponSway", &G::weaponSway);
  t.field("bulletTrailPrefab", &G::bulletTrailPrefab);
  t.field("firePoint", &G::firePoint);
  t.field("AmmoInfo_text", &G::AmmoInfo_text);
  t.field("GetAmmo_text", &G::GetAmmo_text);
  t.field("spread", &G::spread);
  t.field("range", &G::range);
  t.field("impactForce", &G::impactForce);
  t.field("fireRate", &G::fireRate);
  // The two reload phases are separate fields; by default they add up to 2.15 s.
  t.field("reloadTime", &G::reloadTime);
  t.field("Empty_reloadTime", &G::Empty_reloadTime);
  t.field("maxAmmo", &G::maxAmmo);
  t.field("damage", &G::damage);
  // Spelled trail_Speed here but trailSpeed in PistolGun_Script, so the two guns cannot share one
  // field name.
  t.field("trail_Speed", &G::trail_Speed);
  t.field("currentAmmo", &G::currentAmmo);
  t.field("magazine_Size", &G::magazine_Size);
  t.field("GetAmmo", &G::GetAmmo);
  // From here to nextTime_Tofire the fields are running state rather than tuning, registered in
  // the same way.
  t.field("isShooting", &G::isShooting);
  t.field("isReloading", &G::isReloading);
  t.field("isScoped", &G::isScoped);
  t.field("nextTime_Tofire", &G::nextTime_Tofire);
  // Makes the toggle callable by name, which the on-screen scope button relies on.
  t.op("ScopeIn", &G::ScopeIn);
}
