/*
 * Decides afresh on each update whether the gamepad's look should be slowed, and hands the
 * resulting scale to the input system. The stored option is read each time, so SetEnabled only has
 * to write it.
 */
#include "game/settings/aim_slowdown.h"

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/reflection.h"
#include "engine/core/transform.h"
#include "engine/input/input.h"
#include "engine/input/input_system.h"
#include "game/player/character_movement.h"
#include "game/settings/accessibility_settings.h"

using namespace engine;

void AimSlowdown::reflect(TypeBuilder<AimSlowdown>& t) {
  t.field("range", &AimSlowdown::range)
      .field("coneDegrees", &AimSlowdown::coneDegrees)
      .field("slowFactor", &AimSlowdown::slowFactor)
      .field("slowing", &AimSlowdown::slowing);
  t.op("SetEnabled", &AimSlowdown::SetEnabled);
}

bool AimSlowdown::enemyUnderCrosshair() const {
  CharacterMovement* body = CharacterMovement::Instance.get().get();
  Transform* cam = body ? body->cameraTransform.get() : nullptr;
  if (!cam) return false;
  const Vector3 eye = cam->position();
  const Vector3 forward = cam->forward();
  for (GameObject* enemy : Engine::require().findGameObjectsWithTag("Enemy")) {
    // Aim at the chest rather than the feet.
    Vector3 to = enemy->transform().position() + Vector3{0.0f, 1.0f, 0.0f} - eye;
    float d = to.magnitude();
    // Distance runs from the camera to the raised aim point. Below 0.01 the direction is too short
    // to give a useful angle.
    if (d > range || d < 0.01f) continue;
    // The limit is measured from the centre line, so 5 accepts a cone 10 degrees wide.
    if (Vector3::angle(forward, to) <= coneDegrees) return true;
  }
  return false;
}

void AimSlowdown::update() {
  InputSystem* input = Input::system();
  if (!input) return;
  // The enemy search comes last, so it is skipped unless the option and device allow slowing.
  slowing = AccessibilitySettings::aimSlowdown() && input->lastDevice() == InputDevice::Gamepad &&
            enemyUnderCrosshair();
  input->setStickLookScale(slowing ? slowFactor : 1.0f);
}

void AimSlowdown::onDisable() {
  slowing = false;
  // The input system would otherwise keep the last scale update() gave it.
  if (InputSystem* input = Input::system()) input->setStickLookScale(1.0f);
}

void AimSlowdown::SetEnabled(bool on) { AccessibilitySettings::setAimSlowdown(on); }
