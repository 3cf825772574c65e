#include "game/weapons/base_gun.h"

#include "engine/anim/animator.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/random.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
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
#include "game/weapons/hud_label.h"

#include <fmt/format.h>

#include <algorithm>

using namespace engine;

namespace {

int shotLayerMask() {
  const int ignore = LayerMask::nameToLayer("Ignore Raycast");
  return ignore >= 0 ? ~(1 << ignore) : Physics::kAllLayers;
}

bool fireHeld() {
  if (Device_Manager::isMobilePlatform()) return VirtualInput::getButton("Fire");
  return Input::getButton("Fire1") || Input::getMouseButton(MouseButton::Left);
}

bool reloadGiven() { return VirtualInput::getButton("Reload") || Input::getKeyDown(Key::R); }

}  // namespace

void BaseGun::start() { currentAmmo = maxAmmo; }

void BaseGun::onEnable() {
  isReloading = false;
  setAnimBool("isReloading", false);
  RefreshAmmoUI();
}

void BaseGun::update() {
  // Every frame, so the labels keep up during reloads too.
  UpdateAmmoUI();
  if (isReloading) return;
  if (currentAmmo == 0 && magazine_Size == 0) {
    HandleOutOfAmmo();
    return;
  }
  isShooting = fireHeld();
  setAnimBool("isShooting", isShooting);
  if (isShooting && currentAmmo >= 1 && Time::time() >= nextTime_Tofire) {
    nextTime_Tofire = Time::time() + 1.0f / fireRate;
    Fire();
  }
  // Fire() may have started a pause (the sniper's) that owns the gun from here on.
  if (reloadGiven() && currentAmmo < maxAmmo && magazine_Size > 0 && !isReloading)
    startRoutine(ShortReload());
  if (currentAmmo == 0 && magazine_Size > 0 && !isReloading) startRoutine(Reload());
}

void BaseGun::HandleOutOfAmmo() {
  const bool mobile = Device_Manager::isMobilePlatform();
  const bool asked = VirtualInput::getButton("Fire") || VirtualInput::getButton("Reload") ||
                     Input::getKeyDown(Key::R) || (!mobile && Input::getMouseButton(MouseButton::Left));
  if (asked) {
    // The panel needs the cursor: freeze the first-person look first.
    if (!mobile) CharacterMovement::Instance->mouseSensiOFF();
    AmmoEarnPanel->setActive(true);
  }
  setAnimBool("isShooting", false);
}

void BaseGun::UpdateAmmoUI() {
  GetAmmo = std::max(0, currentAmmo + magazine_Size - maxAmmo);
  setLabelText(GetAmmo_text, localizedCount("Get Ammo Key", GetAmmo));
  RefreshAmmoUI();
  if (magazine_Size > 0) AmmoEarnPanel->setActive(false);
}

void BaseGun::RefreshAmmoUI() {
  setLabelText(AmmoInfo_text, fmt::format("{}/{}", currentAmmo, magazine_Size));
}

void BaseGun::Fire() {
  AudioManager::Instance->PlaySFX(Firing_Clip);
  if (ParticleSystem* flash = muzzleFlash.get()) flash->play();
  currentAmmo -= 1;

  const float dx = Random::range(-spread, spread);
  const float dy = Random::range(-spread, spread);
  Transform& cam = *fpsCam;
  // The offsets go on the world x and y axes, not the camera's own.
  const Vector3 direction = (cam.forward() + Vector3(dx, dy, 0.0f)).normalized();
  RaycastHit hit;
  if (Physics::raycast(cam.position(), direction, hit, range, shotLayerMask(),
                       QueryTriggerInteraction::Ignore)) {
    SpawnTrail(firePoint->position(), hit.point);
    if (Rigidbody* body = hit.rigidbody.get()) body->addForce(-hit.normal * impactForce, ForceMode::Force);
    ApplyHitDamage(hit, Random::range(minDamage, maxDamage));
  }
  recoilScript->RecoilFire();
}

void BaseGun::ApplyHitDamage(const RaycastHit& hit, int damage) {
  Transform* struck = hit.transform();
  GameObject* target = struck ? &struck->gameObject() : nullptr;
  if (!target) return;
  if (Hitbox* zone = target->getComponent<Hitbox>()) {
    zone->ApplyDamage(damage);
    InstantiateImpact(Hit_impactEffect, hit);
  } else if (Scifi_HitBox* zone = target->getComponent<Scifi_HitBox>()) {
    zone->ApplyDamage(damage);
    InstantiateImpact(Hit_impactEffect, hit);
  } else if (target->compareTag("Ground")) {
    InstantiateImpact(Ground_impactEffect, hit);
  } else if (target->compareTag("Walls")) {
    InstantiateImpact(Walls_impactEffect, hit);
  }
}

Routine BaseGun::ShortReload() {
  isReloading = true;
  setAnimBool("normalReloading", true);
  co_await wait(shortReloadTime);
  setAnimBool("normalReloading", false);
  ReloadAmmo();
}

Routine BaseGun::Reload() {
  isReloading = true;
  setAnimBool("isReloading", true);
  co_await wait(reloadTime);
  setAnimBool("isReloading", false);
  ReloadAmmo();
}

void BaseGun::ReloadAmmo() {
  // A magazine already over capacity (a designer value) takes nothing rather than giving back.
  const int moved = std::max(0, std::min(magazine_Size, maxAmmo - currentAmmo));
  currentAmmo += moved;
  magazine_Size -= moved;
  isReloading = false;
  RefreshAmmoUI();
}

void BaseGun::SpawnTrail(Vector3 start, Vector3 end) {
  GameObject* tmpl = bulletTrailPrefab.get();
  if (!tmpl) return;  // a visual only
  GameObject* trail = instantiate(*tmpl, start, Quaternion::identity());
  // The flight starts whether or not the trail object draws a trail.
  if (trail) startRoutine(MoveTrail(trail, start, end));
}

Routine BaseGun::MoveTrail(Ref<GameObject> trail, Vector3 start, Vector3 end) {
  const float distance = Vector3::distance(start, end);
  // A trail speed of 0 or less would never arrive: such a trail lands at once.
  const float duration = trailSpeed > 0.0f ? distance / trailSpeed : 0.0f;
  float elapsed = 0.0f;
  while (elapsed < duration) {
    if (!trail) co_return;  // it may have removed itself on the way
    trail->transform().setPosition(start + (end - start) * Mathf::clamp01(elapsed / duration));
    elapsed += Time::deltaTime();
    co_await nextFrame();
  }
  if (trail) trail->transform().setPosition(end);
}

void BaseGun::InstantiateImpact(const Ref<GameObject>& effect, const RaycastHit& hit) {
  GameObject* tmpl = effect.get();
  if (!tmpl) return;  // a visual only
  // Parented to what was hit, so the mark moves with it.
  GameObject* impact = instantiate(*tmpl, hit.point, Quaternion::lookRotation(hit.normal), hit.transform());
  if (impact) destroy(impact, 5.0f);
}

void BaseGun::setAnimBool(std::string_view name, bool value) {
  // The arms' animation is presentation: a gun without an animator still works.
  if (Animator* a = Character.get()) a->setBool(name, value);
}
