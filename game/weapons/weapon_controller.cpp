#include "game/weapons/weapon_controller.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/input/input.h"
#include "engine/input/virtual_input.h"
#include "engine/ui/image.h"
#include "game/common/device_manager.h"
#include "game/player/character_movement.h"
#include "game/weapons/gun_script.h"
#include "game/weapons/pistol_gun_script.h"
#include "game/weapons/sniper_gun_script.h"

using namespace engine;

void WeaponController::start() {
  for (Ref<GameObject>& w : weapons) w->setActive(false);
  const int index = currentWeaponIndex;
  if (index >= 0 && index < static_cast<int>(weapons.size())) {
    weapons[index]->setActive(true);
  } else {
    // A level with fewer weapon objects than the gun carried over: better empty hands than a
    // crash; the next selection puts a gun in hand.
    Log::error("WeaponController: the gun in hand ({}) has no weapon object in this level ({} weapons)",
               index, weapons.size());
  }
  scopeButton->setEnabled(index == 2);
  MobileUI->setActive(Device_Manager::isMobilePlatform());
}

bool WeaponController::switchingAllowed() const {
  // The guns not in hand keep the flags they had when they were switched off.
  return CharacterMovement::Instance->m_IsWalking && !pistol->isReloading && !rifle->isReloading &&
         !sniper->isReloading && !pistol->isShooting && !rifle->isShooting && !sniper->isShooting &&
         !sniper->isScoped;
}

void WeaponController::update() {
  // Worked out once: several selections in this frame all see the same permission.
  const bool allowed = switchingAllowed();
  if ((VirtualInput::getButtonDown("Pistol") || Input::getKeyDown(Key::Alpha1)) && allowed) {
    SwitchWeapon(0);
    scopeButton->setEnabled(false);
  }
  if ((VirtualInput::getButtonDown("Rifle") || Input::getKeyDown(Key::Alpha2)) && allowed) {
    SwitchWeapon(1);
    scopeButton->setEnabled(false);
  }
  if ((VirtualInput::getButtonDown("Sniper") || Input::getKeyDown(Key::Alpha3)) && allowed) {
    SwitchWeapon(2);
    scopeButton->setEnabled(true);
  }
}

void WeaponController::SwitchWeapon(int weaponIndex) {
  if (weaponIndex < 0 || weaponIndex >= static_cast<int>(weapons.size())) return;
  const int current = currentWeaponIndex;
  // Switching off stops the gun's routines: a reload in progress ends without moving rounds.
  if (current >= 0 && current < static_cast<int>(weapons.size())) weapons[current]->setActive(false);
  currentWeaponIndex = weaponIndex;
  weapons[weaponIndex]->setActive(true);
}

void WeaponController::reflect(TypeBuilder<WeaponController>& t) {
  t.classWide("currentWeaponIndex", currentWeaponIndex);
  t.field("weapons", &WeaponController::weapons);
  t.field("scopeButton", &WeaponController::scopeButton);
  t.field("MobileUI", &WeaponController::MobileUI);
  t.field("pistol", &WeaponController::pistol);
  t.field("rifle", &WeaponController::rifle);
  t.field("sniper", &WeaponController::sniper);
}
