/*
 * Moves the model a fraction of the way each frame towards a target rebuilt from the stored rest
 * position, so offsets do not accumulate and the model drifts back when the look input stops.
 */
#include "game/weapons/weapon_sway.h"

#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/math/mathf.h"
#include "engine/math/vector2.h"
#include "game/player/character_movement.h"

using namespace engine;

void WeaponSway::start() { initialPosition = transform().localPosition(); }

void WeaponSway::update() {
  const Vector2 look = CharacterMovement::Instance->lookInput;
  Vector3 target = initialPosition;
  if (look.magnitude() > 0.01f) {
    auto limit = [this](float v) { return Mathf::clamp(v, -maxSwayAmount, maxSwayAmount); };
    // With the defaults, a look.x of 1 gives 0.1, cut to 0.05 sideways, and -0.03 in depth.
    target += Vector3(limit(look.x * swayAmount), limit(look.y * swayAmount), limit(-look.x * zTiltAmount));
  }
  // The clamp keeps a long frame from carrying the model past its target.
  const float t = Mathf::clamp01(Time::deltaTime() * swaySmoothness);
  const Vector3 current = transform().localPosition();
  transform().setLocalPosition(current + (target - current) * t);
}

void WeaponSway::reflect(TypeBuilder<WeaponSway>& t) {
  t.field("swayAmount", &WeaponSway::swayAmount);
  t.field("maxSwayAmount", &WeaponSway::maxSwayAmount);
  t.field("swaySmoothness", &WeaponSway::swaySmoothness);
  t.field("zTiltAmount", &WeaponSway::zTiltAmount);
  t.field("initialPosition", &WeaponSway::initialPosition);
}
