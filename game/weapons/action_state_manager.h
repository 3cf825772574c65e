// ActionStateManager: the reload flow of the projectile rig, as a two-state machine (see
// action_states.h) whose reload is timed by an animation: entering the reload state pulls the
// "Reloading" trigger of reloadAnim, and that clip's events call back MagOut(), MagIn() and
// ReleaseStock() (the weapon's reload sounds) and, at its end, WeaponReloaded(), which moves the
// rounds and returns to the default state. A clip without that last event leaves the rig in
// the reload state, unable to fire.
//
// Sits on the object of the rig's Animator (events reach that object's components); before its
// first frame it takes the AmmoSystem and sound source of currentWeapon. Main thread only.
#pragma once

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/reflection.h"
#include "game/weapons/action_states.h"

namespace engine {
class Animator;
class AudioSource;
class GameObject;
}  // namespace engine
class AmmoSystem;

class ActionStateManager : public engine::Behaviour {
 public:
  ActionBasicState* currentState = nullptr;
  ReloadState Reload;
  DefaultState Default;
  engine::Ref<engine::GameObject> currentWeapon;
  engine::Ref<AmmoSystem> ammo;
  engine::Ref<engine::AudioSource> audioSource;
  engine::Ref<engine::Animator> reloadAnim;

  void SwitchState(ActionBasicState& state);
  // Animation events of the reload clip.
  void WeaponReloaded();
  void MagOut();
  void MagIn();
  void ReleaseStock();

  void start() override;
  void update() override;

  static constexpr const char* kTypeName = "ActionStateManager";
  static void reflect(engine::TypeBuilder<ActionStateManager>& t);
};
