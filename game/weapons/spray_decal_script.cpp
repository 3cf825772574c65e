#include "game/weapons/spray_decal_script.h"

#include "engine/audio/audio_clip.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/random.h"
#include "engine/core/time.h"
#include "engine/input/input.h"
#include "engine/input/virtual_input.h"
#include "engine/math/quaternion.h"
#include "engine/physics/physics.h"
#include "engine/physics/raycast_hit.h"
#include "engine/physics/rigidbody.h"
#include "engine/ui/text.h"
#include "game/common/device_manager.h"
#include "game/common/localized_text.h"
#include "game/player/character_movement.h"
#include "game/settings/audio_manager.h"
#include "game/weapons/camera_recoil.h"
#include "game/weapons/hud_label.h"

#include <fmt/format.h>

#include <algorithm>

using namespace engine;

void SprayDecalScript::start() {
  Instance = this;
  currentAmmo = Sprays;
}

void SprayDecalScript::onEnable() { isReloading = false; }

// A reload cut off by switching the marker off moves no charges; onEnable makes it ready again.
void SprayDecalScript::onDisable() { stopAllRoutines(); }

void SprayDecalScript::update() {
  GetSpray = kStockCap - Availableslot;
  setLabelCount(GetSpray_text, "Get Spray Key", GetSpray);
  if (Availableslot > 0) SprayEarnButtonPanel->setActive(false);

  if (currentAmmo == 0 && Availableslot == 0) {
    // Either input, on every platform, offers a refill.
    if (VirtualInput::getButton("Spray") || Input::getKeyDown(Key::T)) {
      if (!Device_Manager::isMobilePlatform()) CharacterMovement::Instance->mouseSensiOFF();
      SprayEarnButtonPanel->setActive(true);
    }
    return;
  }
  if (isReloading) return;

  isShooting =
      Device_Manager::isMobilePlatform() ? VirtualInput::getButton("Spray") : Input::getKeyDown(Key::T);
  if (isShooting && currentAmmo >= 1 && Time::time() >= nextTime_Tofire) {
    nextTime_Tofire = Time::time() + 1.0f / fireRate;
    Fire();
  }
  if (currentAmmo == 0 && Availableslot > 0 && !isReloading) startRoutine(Reload());
  showCharges();
}

void SprayDecalScript::showCharges() {
  const std::string text = fmt::format("{}/{}", currentAmmo, Availableslot);
  // The marker's count may be shown in several places; a label left unset is simply skipped.
  for (const Ref<Text>& label : SprayCount_text)
    if (label) setLabelText(label, text);
}

void SprayDecalScript::Fire() {
  AudioManager::Instance->PlaySFX(sprayedClip);
  currentAmmo -= 1;
  const float dx = Random::range(-spread, spread);
  const float dy = Random::range(-spread, spread);
  const Transform& cam = *fpsCam;
  // As for the guns, the offsets go on the world x and y axes.
  const Vector3 direction = (cam.forward() + Vector3(dx, dy, 0.0f)).normalized();

  RaycastHit hit;
  if (Physics::raycast(cam.position(), direction, hit, range)) {
    if (Rigidbody* body = hit.rigidbody.get()) body->addForce(-hit.normal * impactForce, ForceMode::Force);
    Transform* struck = hit.transform();
    if (struck && struck->gameObject().compareTag("Walls")) InstantiateImpact(sprayObject, hit);
  }
  recoilScript->RecoilFire();
}

void SprayDecalScript::InstantiateImpact(const Ref<GameObject>& effect, const RaycastHit& hit) {
  // The mark faces out of the wall along its normal and rides on what was hit (a moving wall
  // carries its paint); the template's Decal is turned to lie on that surface.
  GameObject* mark = instantiate(*effect, hit.point, Quaternion::lookRotation(hit.normal), hit.transform());
  if (mark) destroy(mark, kMarkLifetime);
}

Routine SprayDecalScript::Reload() {
  isReloading = true;
  co_await wait(reloadTime);
  const int moved = std::max(0, std::min(Availableslot, Sprays - currentAmmo));
  currentAmmo += moved;
  Availableslot -= moved;
  isReloading = false;
}

void SprayDecalScript::reflect(TypeBuilder<SprayDecalScript>& t) {
  t.field("fpsCam", &SprayDecalScript::fpsCam);
  t.field("isShooting", &SprayDecalScript::isShooting);
  t.field("spread", &SprayDecalScript::spread);
  t.field("range", &SprayDecalScript::range);
  t.field("impactForce", &SprayDecalScript::impactForce);
  t.field("fireRate", &SprayDecalScript::fireRate);
  t.field("nextTime_Tofire", &SprayDecalScript::nextTime_Tofire);
  t.field("SprayCount_text", &SprayDecalScript::SprayCount_text);
  t.field("GetSpray_text", &SprayDecalScript::GetSpray_text);
  t.field("sprayObject", &SprayDecalScript::sprayObject);
  t.field("SprayEarnButtonPanel", &SprayDecalScript::SprayEarnButtonPanel);
  t.field("currentAmmo", &SprayDecalScript::currentAmmo);
  t.field("Sprays", &SprayDecalScript::Sprays);
  t.field("Availableslot", &SprayDecalScript::Availableslot);
  t.field("GetSpray", &SprayDecalScript::GetSpray);
  t.field("reloadTime", &SprayDecalScript::reloadTime);
  t.field("isReloading", &SprayDecalScript::isReloading);
  t.field("sprayedClip", &SprayDecalScript::sprayedClip);
  t.field("recoilScript", &SprayDecalScript::recoilScript);
}
