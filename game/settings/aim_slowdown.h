// AimSlowdown: a gentle help for aiming with a gamepad's right stick. While the pad is the
// device in use and an enemy (tag "Enemy") stands within `range` metres and `coneDegrees` of
// the centre of the view, the stick turns the view at `slowFactor` of its speed, so the
// crosshair does not slide past the target. The mouse and touch look are never slowed. The
// accessibility options switch it off ("AimSlowdown" in the preference store).
//
// It works through InputSystem::setStickLookScale and puts the scale back to 1 when disabled.
// The view is CharacterMovement::Instance's camera. It sits in the HUD's accessibility prefab.
#pragma once

#include "engine/core/component.h"

class AimSlowdown : public engine::Behaviour {
 public:
  float range = 40.0f;
  float coneDegrees = 5.0f;
  float slowFactor = 0.5f;
  bool slowing = false;  // read-only: slowed this frame

  static constexpr const char* kTypeName = "AimSlowdown";
  static void reflect(engine::TypeBuilder<AimSlowdown>& t);
  void update() override;
  void onDisable() override;
  void SetEnabled(bool on);

 private:
  bool enemyUnderCrosshair() const;
};
