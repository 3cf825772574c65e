#include "game/mission/ammo_reward.h"

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/physics/collider.h"
#include "game/mission/hostage_detect.h"
#include "game/weapons/gun_script.h"
#include "game/weapons/pistol_gun_script.h"
#include "game/weapons/sniper_gun_script.h"
#include "game/weapons/weapon_controller.h"

void Ammo_Reward::update() {
  // The earliest removal request wins, so asking once on the first frame is the same as asking
  // every frame, without piling up requests.
  if (expiryRequested_) return;
  expiryRequested_ = true;
  engine::destroy(&gameObject(), kLifetime);
}

namespace {

template <class Gun>
void refill(Gun& gun) {
  gun.magazine_Size += gun.GetAmmo / 2;
}

}  // namespace

void Ammo_Reward::onTriggerEnter(engine::Collider& other) {
  if (!other.compareTag("Player")) return;
  switch (WeaponController::currentWeaponIndex) {
    case 1:
      refill(*Gun_Script::Instance.get());
      break;
    case 2:
      refill(*SniperGun_Script::Instance.get());
      break;
    default:
      refill(*PistolGun_Script::Instance.get());
      break;
  }
  HostageDetect::Instance->startRoutine(HostageDetect::Instance->Ammo_Rewarded());
  engine::destroy(&gameObject());
}

void Ammo_Reward::reflect(engine::TypeBuilder<Ammo_Reward>&) {}
