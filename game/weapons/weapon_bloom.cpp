/*
 * Computes the scatter of one shot: the walker's state and the aim state select an angle, and the
 * muzzle's local rotation comes back with that scatter added. The muzzle itself is not turned; the
 * caller applies the result. start() must have run first, since BloomAngle() reads both parent
 * components.
 */
#include "game/weapons/weapon_bloom.h"

#include "engine/core/random.h"
#include "engine/core/transform.h"
#include "game/player/camera_aim_script.h"
#include "game/player/movement_script.h"

using namespace engine;

void WeaponBloom::start() {
  movement = getComponentInParent<MovementScript>();
  aiming = getComponentInParent<CameraAimScript>();
}

Vector3 WeaponBloom::BloomAngle(Transform& bulletPos) {
  MovementScript& m = *movement;
  // States are members of the walker, so comparing addresses tells which one is active.
  const Move_BaseScript* state = m.currentState;
  if (state == &m.idle)
    currentBloom = defaultBloomAngle;
  else if (state == &m.walk)
    currentBloom = defaultBloomAngle * walkBloomMultiplier;
  else if (state == &m.run)
    currentBloom = defaultBloomAngle * runBloomMultiplier;
  else if (state == &m.crouch) {
    currentBloom = defaultBloomAngle * crouchBloomMultiplier;
    // Moving while crouched gives 3 × 0.5 × 1.5 = 2.25 degrees.
    if (m.direc != Vector3::zero()) currentBloom *= walkBloomMultiplier;
  }
  // Applied on top of the movement factor: aiming on the run gives 3 × 2 × 0.5 = 3 degrees.
  if (aiming->currentState == &aiming->Aim) currentBloom *= adsBloomMultiplier;

  // Separate statements fix the draw order; C++ leaves the evaluation order of constructor
  // arguments open.
  const float x = Random::range(-currentBloom, currentBloom);
  const float y = Random::range(-currentBloom, currentBloom);
  const float z = Random::range(-currentBloom, currentBloom);
  return bulletPos.localEulerAngles() + Vector3(x, y, z);
}

void WeaponBloom::reflect(TypeBuilder<WeaponBloom>& t) {
  t.field("defaultBloomAngle", &WeaponBloom::defaultBloomAngle);
  t.field("walkBloomMultiplier", &WeaponBloom::walkBloomMultiplier);
  t.field("runBloomMultiplier", &WeaponBloom::runBloomMultiplier);
  t.field("crouchBloomMultiplier", &WeaponBloom::crouchBloomMultiplier);
  t.field("adsBloomMultiplier", &WeaponBloom::adsBloomMultiplier);
  t.field("movement", &WeaponBloom::movement);
  t.field("aiming", &WeaponBloom::aiming);
  t.field("currentBloom", &WeaponBloom::currentBloom);
}
