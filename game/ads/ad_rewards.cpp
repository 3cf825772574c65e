/*
 * Applies ad rewards by writing fixed amounts straight into the weapon, spray, grenade and map
 * singletons. The gun to refill is picked by the current weapon index: 0 pistol, 1 rifle, 2
 * sniper. Nothing is reported back when a singleton is absent or a threshold is not met.
 */
#include "game/ads/ad_rewards.h"

#include "game/mission/map_visible.h"
#include "game/weapons/grenade_throw.h"
#include "game/weapons/gun_script.h"
#include "game/weapons/pistol_gun_script.h"
#include "game/weapons/sniper_gun_script.h"
#include "game/weapons/spray_decal_script.h"
#include "game/weapons/weapon_controller.h"

namespace ad_rewards {

// The match is exact: a rifle at 60 goes to 180, but at 59 or 61 it stays as it is. The caps are
// repeated in refillGunInHand, so change both together.
void refillGunInHandIfAtRewardLevel() {
  switch (WeaponController::currentWeaponIndex.get()) {
    case 2:
      if (SniperGun_Script::Instance && SniperGun_Script::Instance->magazine_Size == 10)
        SniperGun_Script::Instance->magazine_Size = 90;
      break;
    case 1:
      if (Gun_Script::Instance && Gun_Script::Instance->magazine_Size == 60)
        Gun_Script::Instance->magazine_Size = 180;
      break;
    case 0:
      if (PistolGun_Script::Instance && PistolGun_Script::Instance->magazine_Size == 12)
        PistolGun_Script::Instance->magazine_Size = 36;
      break;
    default:
      break;
  }
}

void refillGunInHand() {
  switch (WeaponController::currentWeaponIndex.get()) {
    case 1:
      if (Gun_Script::Instance) Gun_Script::Instance->magazine_Size = 180;
      break;
    case 2:
      if (SniperGun_Script::Instance) SniperGun_Script::Instance->magazine_Size = 90;
      break;
    default:
      if (PistolGun_Script::Instance) PistolGun_Script::Instance->magazine_Size = 36;
      break;
  }
}

// The two refills are independent: with 6 spray charges and 2 grenades, only the grenades change,
// to 5.
void refillSprayAndGrenades() {
  if (SprayDecalScript::Instance && SprayDecalScript::Instance->Availableslot <= 5)
    SprayDecalScript::Instance->Availableslot = 20;
  if (Grenade_Throw::Instance && Grenade_Throw::Instance->totalThrows <= 2)
    Grenade_Throw::Instance->totalThrows = 5;
}

void revealMap() {
  if (MapVisible::Instance) MapVisible::Instance->MAPVisible();
}

}  // namespace ad_rewards
