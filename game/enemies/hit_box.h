// HitBox: the marker EnemyHealth puts on every limb body of a ragdoll target, pointing back at
// it, so the alternative weapon rig finds the target's health from whichever limb it shot.
// Its raycast hook takes the weapon that fired and does nothing. Main thread only.
#pragma once

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/reflection.h"

class EnemyHealth;
class WeaponController;

class HitBox : public engine::Component {
 public:
  engine::Ref<EnemyHealth> enemyHealth;

  // Told by the weapon that hit this limb; nothing happens here.
  void OnRaycastHit(WeaponController& weaponController) {}

  static constexpr const char* kTypeName = "HitBox";
  static void reflect(engine::TypeBuilder<HitBox>& t);
};
