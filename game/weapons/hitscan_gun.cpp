#include "game/weapons/hitscan_gun.h"

#include "engine/anim/animator.h"
#include "engine/core/engine.h"
#include "engine/core/random.h"
#include "engine/core/time.h"
#include "engine/input/input.h"
#include "engine/input/virtual_input.h"
#include "engine/math/mathf.h"
#include "engine/math/quaternion.h"
#include "engine/physics/layer_mask.h"
#include "engine/physics/physics.h"
#include "engine/physics/raycast_hit.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/particle_system.h"
#include "engine/render/trail_renderer.h"
#include "game/common/device_manager.h"
#include "game/common/localized_text.h"
#include "game/enemies/hitbox.h"
#include "game/enemies/scifi_hitbox.h"
#include "game/player/character_movement.h"
#include "game/settings/audio_manager.h"
#include "game/weapons/camera_recoil.h"
#include "game/weapons/gun_flash.h"
#include "game/weapons/gun_script.h"
#include "game/weapons/hud_label.h"
#include "game/weapons/pistol_gun_script.h"
#include "game/weapons/sniper_gun_script.h"

#include <fmt/format.h>

#include <algorithm>

using namespace engine;

namespace {

// Shots hit every layer but the one named "Ignore Raycast".
int shotLayerMask() {
  const int ignore = LayerMask::nameToLayer("Ignore Raycast");
  return ignore >= 0 ? ~(1 << ignore) : Physics::kAllLayers;
}

bool fireHeld() {
  if (Device_Manager::isMobilePlatform()) return VirtualInput::getButton("Fire");
  return Input::getButton("Fire1") || Input::getMouseButton(MouseButton::Left);
}

// Both reload inputs work on every platform.
bool reloadGiven() { return VirtualInput::getButton("Reload") || Input::getKeyDown(Key::R); }

}  // namespace

template <class Gun>
void HitscanGun<Gun>::start() {
  Gun& g = self();
  Gun::Instance = &g;
  g.currentAmmo = g.maxAmmo;
}

template <class Gun>
void HitscanGun<Gun>::onEnable() {
  Gun& g = self();
  // A reload cut off by switching guns ended with its routine; the gun comes back ready.
  g.isReloading = false;
  setAnimBool("isReloading", false);
  if constexpr (Gun::kIsSniper) g.isScoped = false;
}

template <class Gun>
void HitscanGun<Gun>::update() {
  Gun& g = self();
  g.GetAmmo = Gun::kReserveCap - g.magazine_Size;
  setLabelCount(g.GetAmmo_text, "Get Ammo Key", g.GetAmmo);
  if (g.magazine_Size > 0) g.AmmoEarnPanel->setActive(false);

  if (g.currentAmmo == 0 && g.magazine_Size == 0) {
    outOfAmmo();
    return;
  }
  // A reload (or the sniper's pause) owns the gun: input, animation and label stay as they are.
  if (g.isReloading) return;

  g.isShooting = fireHeld();
  setAnimBool("isShooting", g.isShooting);
  if (g.isShooting && g.currentAmmo >= 1 && Time::time() >= g.nextTime_Tofire) {
    g.nextTime_Tofire = Time::time() + 1.0f / g.fireRate;
    Fire();
  }

  if constexpr (Gun::kIsSniper) {
    if (!Device_Manager::isMobilePlatform() && Input::getMouseButtonDown(MouseButton::Right)) g.ScopeIn();
  }

  // A routine started here or by the shot above sets isReloading at once, so at most one starts.
  if (reloadGiven() && g.currentAmmo < Gun::kManualReloadBelow && g.magazine_Size > 0 && !g.isReloading)
    startRoutine(ShortReload());
  if (g.currentAmmo == 0 && g.magazine_Size > 0 && !g.isReloading) startRoutine(Reload());

  showAmmoInfo();
}

template <class Gun>
void HitscanGun<Gun>::outOfAmmo() {
  Gun& g = self();
  const bool mobile = Device_Manager::isMobilePlatform();
  g.isShooting = false;
  showAmmoInfo();
  const bool asked = VirtualInput::getButton("Fire") || VirtualInput::getButton("Reload") ||
                     Input::getKeyDown(Key::R) || (!mobile && Input::getMouseButton(MouseButton::Left));
  if (asked) {
    // The panel needs the cursor: freeze the mouse look first.
    if (!mobile) CharacterMovement::Instance->mouseSensiOFF();
    g.AmmoEarnPanel->setActive(true);
  }
  setAnimBool("isShooting", false);
}

template <class Gun>
void HitscanGun<Gun>::Fire() {
  Gun& g = self();
  AudioManager::Instance->PlaySFX(g.Firing_Clip);
  // The sniper's damage is drawn as the shot leaves, whatever it hits.
  if constexpr (Gun::kIsSniper) g.damage = Random::range(95, 112);
  // The flash is only a visual: a gun without one still fires.
  if (ParticleSystem* flash = g.muzzleFlash.get()) {
    flash->play();
    if (GunFlash* light = flash->getComponent<GunFlash>()) light->Flash();
  }
  g.currentAmmo -= 1;
  if constexpr (Gun::kIsSniper) startRoutine(Shot_Reload());

  const float dx = Random::range(-g.spread, g.spread);
  const float dy = Random::range(-g.spread, g.spread);
  Transform& cam = *g.fpsCam;
  // The offsets go on the world x and y axes, not the camera's own.
  const Vector3 direction = (cam.forward() + Vector3(dx, dy, 0.0f)).normalized();

  RaycastHit hit;
  if (Physics::raycast(cam.position(), direction, hit, g.range, shotLayerMask(),
                       QueryTriggerInteraction::Ignore)) {
    SpawnTrail(g.firePoint->position(), hit.point);
    if (Rigidbody* body = hit.rigidbody.get()) body->addForce(-hit.normal * g.impactForce, ForceMode::Force);

    Transform* struck = hit.transform();
    if (GameObject* target = struck ? &struck->gameObject() : nullptr) {
      // A hit on an enemy's hit zone does not kick the camera.
      if (Hitbox* zone = target->getComponent<Hitbox>()) {
        if constexpr (!Gun::kIsSniper) g.damage = Random::range(15, 30);
        zone->ApplyDamage(g.damage);
        InstantiateImpact(g.Hit_impactEffect, hit);
        return;
      }
      if (Scifi_HitBox* zone = target->getComponent<Scifi_HitBox>()) {
        if constexpr (!Gun::kIsSniper) g.damage = Random::range(20, 40);
        zone->ApplyDamage(g.damage);
        InstantiateImpact(g.Hit_impactEffect, hit);
        return;
      }
      if (target->compareTag("Ground"))
        InstantiateImpact(g.Ground_impactEffect, hit);
      else if (target->compareTag("Walls"))
        InstantiateImpact(g.Walls_impactEffect, hit);
    }
  }
  g.recoilScript->RecoilFire();
}

template <class Gun>
Routine HitscanGun<Gun>::ShortReload() {
  Gun& g = self();
  g.isReloading = true;
  if constexpr (Gun::kIsSniper) {
    setAnimBool("isReloading", true);
    co_await wait(g.reloadTime);
    setAnimBool("isReloading", false);
  } else {
    setAnimBool("normalReloading", true);
    co_await wait(g.Short_reloadTime);
    setAnimBool("normalReloading", false);
  }
  moveRounds();
  g.isReloading = false;
}

template <class Gun>
Routine HitscanGun<Gun>::Reload() {
  Gun& g = self();
  g.isReloading = true;
  setAnimBool("isReloading", true);
  if constexpr (Gun::kIsSniper) {
    co_await wait(g.reloadTime);
    setAnimBool("isReloading", false);
    setAnimBool("shotReloading", true);
    co_await wait(g.Empty_reloadTime);
    setAnimBool("shotReloading", false);
  } else {
    co_await wait(g.Full_reloadTime);
    setAnimBool("isReloading", false);
  }
  moveRounds();
  g.isReloading = false;
}

template <class Gun>
Routine HitscanGun<Gun>::Shot_Reload() {
  if constexpr (Gun::kIsSniper) {
    Gun& g = self();
    g.isReloading = true;
    if (g.currentAmmo <= Gun::kShotReloadAnimationFrom) setAnimBool("shotReloading", true);
    co_await wait(g.reloadTime);
    setAnimBool("shotReloading", false);
    g.isReloading = false;
  }
  co_return;
}

template <class Gun>
void HitscanGun<Gun>::moveRounds() {
  Gun& g = self();
  // A magazine already over capacity (a designer value) takes nothing rather than giving back.
  const int moved = std::max(0, std::min(g.magazine_Size, g.maxAmmo - g.currentAmmo));
  g.currentAmmo += moved;
  g.magazine_Size -= moved;
}

template <class Gun>
void HitscanGun<Gun>::SpawnTrail(Vector3 start, Vector3 end) {
  GameObject* tmpl = self().bulletTrailPrefab.get();
  if (!tmpl) return;  // a visual only
  GameObject* trail = instantiate(*tmpl, start, Quaternion::identity());
  // Without a trail renderer there is nothing to fly; the instance stays at the muzzle.
  if (trail && trail->getComponent<TrailRenderer>()) startRoutine(MoveTrail(trail, start, end));
}

template <class Gun>
Routine HitscanGun<Gun>::MoveTrail(Ref<GameObject> trail, Vector3 start, Vector3 end) {
  const float speed = trailSpeedValue();
  const float distance = Vector3::distance(start, end);
  // A trail speed of 0 or less would never arrive: such a trail lands at once.
  const float duration = speed > 0.0f ? distance / speed : 0.0f;
  float elapsed = 0.0f;
  while (elapsed < duration) {
    // The trail may have removed itself on the way.
    if (!trail) co_return;
    trail->transform().setPosition(start + (end - start) * Mathf::clamp01(elapsed / duration));
    elapsed += Time::deltaTime();
    co_await nextFrame();
  }
  if (trail) trail->transform().setPosition(end);
}

template <class Gun>
void HitscanGun<Gun>::InstantiateImpact(const Ref<GameObject>& effect, const RaycastHit& hit) {
  GameObject* tmpl = effect.get();
  if (!tmpl) return;  // a visual only
  // Parented to what was hit, so the mark moves with it (a falling body, a pushed crate).
  GameObject* impact = instantiate(*tmpl, hit.point, Quaternion::lookRotation(hit.normal), hit.transform());
  if (impact) destroy(impact, 5.0f);
}

template <class Gun>
void HitscanGun<Gun>::setAnimBool(std::string_view name, bool value) {
  // The arms' animation is presentation: a gun without an animator still works.
  if (Animator* a = self().Character.get()) a->setBool(name, value);
}

template <class Gun>
void HitscanGun<Gun>::showAmmoInfo() {
  Gun& g = self();
  setLabelFormat(g.AmmoInfo_text, "{}/{}", g.currentAmmo, g.magazine_Size);
}

template <class Gun>
float HitscanGun<Gun>::trailSpeedValue() {
  if constexpr (Gun::kIsSniper)
    return self().trail_Speed;
  else
    return self().trailSpeed;
}

template class HitscanGun<PistolGun_Script>;
template class HitscanGun<Gun_Script>;
template class HitscanGun<SniperGun_Script>;
