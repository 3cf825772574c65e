// WeaponSway: lets the weapon model lag behind the look and tilt with it. Each frame it reads
// the player's look input (CharacterMovement::Instance->lookInput) and eases the model's local
// position towards its rest position plus an offset that grows with the input (clamped to
// maxSwayAmount per axis); an input shorter than 0.01 counts as none. The rest position is taken
// before the first frame, so the model must be at rest then. The sniper rifle switches the
// component off while scoped. Main thread only.
#pragma once

#include "engine/core/component.h"
#include "engine/core/reflection.h"
#include "engine/math/vector3.h"

class WeaponSway : public engine::Behaviour {
 public:
  float swayAmount = 0.1f;      // metres of offset per unit of look input
  float maxSwayAmount = 0.05f;  // limit of each offset, metres
  float swaySmoothness = 4.0f;  // speed of following the target offset
  float zTiltAmount = 0.03f;    // metres of depth offset per unit of horizontal look input
  engine::Vector3 initialPosition;

  void start() override;
  void update() override;

  static constexpr const char* kTypeName = "WeaponSway";
  static void reflect(engine::TypeBuilder<WeaponSway>& t);
};
