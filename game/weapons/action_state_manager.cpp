/*
 * Each frame update() passes control to the current state, which may hand over to the other
 * through SwitchState(). Key R leads from Default to Reload, and WeaponReloaded() leads back.
 * start() has to run before the first update(), because it sets currentState and the ammo
 * reference that the R check reads.
 */
#include "game/weapons/action_state_manager.h"

#include "engine/anim/animator.h"
#include "engine/audio/audio_source.h"
#include "engine/core/game_object.h"
#include "engine/input/input.h"
#include "game/weapons/ammo_system.h"

using namespace engine;

void DefaultState::EnterState(ActionStateManager&) {}

void DefaultState::UpdateState(ActionStateManager& actions) {
  if (Input::getKeyDown(Key::R) && canReload(actions)) actions.SwitchState(actions.Reload);
}

bool DefaultState::canReload(ActionStateManager& action) {
  const AmmoSystem& a = *action.ammo;
  // With magSize 30, 12 rounds and 90 in reserve allow a reload; 30 rounds or an empty reserve
  // refuse it.
  return a.currentAmmo != a.magSize && a.maxAmmo != 0;
}

void ReloadState::EnterState(ActionStateManager& actions) { actions.reloadAnim->setTrigger("Reloading"); }

void ReloadState::UpdateState(ActionStateManager&) {}

void ActionStateManager::SwitchState(ActionBasicState& state) {
  // Stored before EnterState(), so a switch made inside EnterState() would stand.
  currentState = &state;
  state.EnterState(*this);
}

void ActionStateManager::start() {
  // Works before the lookups below because entering Default touches none of them; entering Reload
  // would need reloadAnim.
  SwitchState(Default);
  ammo = currentWeapon->getComponent<AmmoSystem>();
  audioSource = currentWeapon->getComponent<AudioSource>();
  reloadAnim = getComponentInChildren<Animator>();
}

void ActionStateManager::update() { currentState->UpdateState(*this); }

void ActionStateManager::WeaponReloaded() {
  ammo->Reload();
  SwitchState(Default);
}

void ActionStateManager::MagOut() { audioSource->playOneShot(ammo->magOut); }
void ActionStateManager::MagIn() { audioSource->playOneShot(ammo->magIn); }
void ActionStateManager::ReleaseStock() { audioSource->playOneShot(ammo->releaseStock); }

void ActionStateManager::reflect(TypeBuilder<ActionStateManager>& t) {
  t.field("currentWeapon", &ActionStateManager::currentWeapon);
  t.field("ammo", &ActionStateManager::ammo);
  t.field("audioSource", &ActionStateManager::audioSource);
  t.field("reloadAnim", &ActionStateManager::reloadAnim);
  t.op("WeaponReloaded", &ActionStateManager::WeaponReloaded);
  t.op("MagOut", &ActionStateManager::MagOut);
  t.op("MagIn", &ActionStateManager::MagIn);
  t.op("ReleaseStock", &ActionStateManager::ReleaseStock);
}
