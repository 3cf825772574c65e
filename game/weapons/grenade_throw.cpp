/*
 * Each frame update() refreshes both stock labels, then follows one of two paths. With stock left,
 * a press starts a charge, the frames that follow lengthen it and redraw the predicted arc, and
 * letting go turns chargeTime into a speed, spawns the grenade and takes one from totalThrows. At
 * zero stock the same input opens the refill panel instead. Preview and throw share releaseSpeed()
 * and throwDirectionNow(), so a change to either rule reaches both.
 */
#include "game/weapons/grenade_throw.h"

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/input/input.h"
#include "engine/input/virtual_input.h"
#include "engine/math/quaternion.h"
#include "engine/physics/physics.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/camera.h"
#include "engine/render/line_renderer.h"
#include "engine/ui/text.h"
#include "game/common/device_manager.h"
#include "game/common/localized_text.h"
#include "game/player/character_movement.h"
#include "game/weapons/hud_label.h"

#include <fmt/format.h>

#include <algorithm>
#include <vector>

using namespace engine;

// Linear in the time held until the cap: with force 10 and cap 20, 1.5 s gives 15 m/s, and 2 s or
// more gives 20.
float Grenade_Throw::releaseSpeed(float seconds, float force, float cap) {
  return std::min(seconds * force, cap);
}

// Each point comes from t alone, so no error builds up along the path. With an upward speed of 20
// and gravity of -10, t = 1 gives 20 - 5 = 15 above the origin.
Vector3 Grenade_Throw::ballisticPoint(const Vector3& origin, const Vector3& velocity, const Vector3& gravity,
                                      float t) {
  return origin + velocity * t + gravity * (0.5f * t * t);
}

void Grenade_Throw::start() {
  Instance = this;
  mainCamera = Camera::main();
  Grenade_Audio = getComponent<AudioSource>();
}

void Grenade_Throw::update() {
  setLabelFormat(GrenadeInfo_text, " {}", totalThrows);
  GetGrenade = kStockCap - totalThrows;
  setLabelCount(GetGrenade_text, "Get Grenade Key", GetGrenade);

  const bool mobile = Device_Manager::isMobilePlatform();
  if (totalThrows != 0) {
    const bool press =
        mobile ? VirtualInput::getButtonDown("Grenade") : Input::getKeyDown(Key::G) && totalThrows >= 1;
    // Press, charge and release run in this order so that a tap within a single frame still resets
    // chargeTime and gains one frame of charge before it throws.
    if (press) startThrowing();
    if (isCharging) chargeThrow();
    const bool letGo = mobile ? VirtualInput::getButtonUp("Grenade") : Input::getKeyUp(Key::G);
    if (letGo) ReleaseThrow();
    return;
  }
  // Out of grenades: either input, on every platform, offers a refill.
  if (VirtualInput::getButton("Grenade") || Input::getKeyDown(Key::G)) {
    // The panel needs the cursor: freeze the mouse look first.
    if (!mobile) CharacterMovement::Instance->mouseSensiOFF();
    GrenadeEarnPanel->setActive(true);
  }
}

void Grenade_Throw::startThrowing() {
  isCharging = true;
  // ReleaseThrow() leaves the old value in place, so without this reset a new charge would
  // continue from the last one.
  chargeTime = 0.0f;
  trajectoryLine->setEnabled(true);
}

// The sum is normalized so that the caller's speed alone sets the magnitude. With the default (0,
// 1, 0), a level view gives a throw 45 degrees upward.
Vector3 Grenade_Throw::throwDirectionNow() const {
  return (mainCamera->transform().forward() + throwDirection).normalized();
}

void Grenade_Throw::chargeThrow() {
  chargeTime += Time::deltaTime();
  const float speed = releaseSpeed(chargeTime, throwForce, maxForce);
  const Transform& hand = *throwPosition;
  showTrajectory(hand.position() + hand.forward(), throwDirectionNow() * speed);
}

void Grenade_Throw::showTrajectory(const Vector3& origin, const Vector3& speed) {
  const Vector3 gravity = Physics::gravity();
  // Point 0 is the origin itself, so the last of the 100 points lies at 99 * 0.1 = 9.9 s.
  std::vector<Vector3> points(kPathPoints);
  for (int i = 0; i < kPathPoints; ++i)
    points[static_cast<size_t>(i)] =
        ballisticPoint(origin, speed, gravity, static_cast<float>(i) * kPathStep);
  trajectoryLine->setPositions(std::move(points));
}

void Grenade_Throw::ReleaseThrow() {
  // A release with no charge before it throws with what the last charge left in chargeTime.
  throwGrenade(releaseSpeed(chargeTime, throwForce, maxForce));
  isCharging = false;
  trajectoryLine->setEnabled(false);
  totalThrows -= 1;
}

void Grenade_Throw::throwGrenade(float force) {
  const Transform& cam = mainCamera->transform();
  GameObject* grenade =
      instantiate(*grenadePrefab, throwPosition->position() + cam.forward(), cam.rotation());
  if (!grenade) return;
  if (Rigidbody* body = grenade->getComponent<Rigidbody>()) {
    // VelocityChange leaves the body's mass out, so `force` is in effect a speed in m/s, matching
    // the preview.
    body->addForce(throwDirectionNow() * force, ForceMode::VelocityChange);
  } else {
    Log::error(
        "Grenade_Throw on '{}': grenadePrefab '{}' has no Rigidbody; the grenade drops where it appears",
        gameObject().name(), grenadePrefab->name());
  }
}

void Grenade_Throw::reflect(TypeBuilder<Grenade_Throw>& t) {
  t.field("grenadePrefab", &Grenade_Throw::grenadePrefab);
  t.field("throwPosition", &Grenade_Throw::throwPosition);
  t.field("throwDirection", &Grenade_Throw::throwDirection);
  t.field("trajectoryLine", &Grenade_Throw::trajectoryLine);
  t.field("throwForce", &Grenade_Throw::throwForce);
  t.field("maxForce", &Grenade_Throw::maxForce);
  t.field("totalThrows", &Grenade_Throw::totalThrows);
  t.field("GrenadeEarnPanel", &Grenade_Throw::GrenadeEarnPanel);
  t.field("GrenadeInfo_text", &Grenade_Throw::GrenadeInfo_text);
  t.field("GetGrenade_text", &Grenade_Throw::GetGrenade_text);
  t.field("GetGrenade", &Grenade_Throw::GetGrenade);
  t.field("Grenade_Audio", &Grenade_Throw::Grenade_Audio);
  t.field("isCharging", &Grenade_Throw::isCharging);
  t.field("chargeTime", &Grenade_Throw::chargeTime);
  t.field("mainCamera", &Grenade_Throw::mainCamera);
}
