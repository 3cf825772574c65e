// InGameBUY: the level's kill-points purse, its refill shop and its kill counter. Every kill and
// every rescued hostage pays a random reward, shown on the HUD as "$: 260"; every kill adds one
// to the counter shown as ": 3". The purse is held at 4000 points. The shop sells three refills,
// each topping its item up to the item's cap at a fixed price per missing unit, so a fuller item
// costs less: ammunition for the gun in hand (also on the phone's "Buy" button), spray charges
// and grenades (the shop panel's buttons).
//
// Lifecycle: one per level scene, found by the enemies and hostages through a designer
// reference. Points and kills start afresh with every load of the level; nothing is saved.
// Main thread only.
#pragma once

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/reflection.h"

#include <string_view>

namespace engine {
class Text;
}
class Grenade_Throw;
class Gun_Script;
class PistolGun_Script;
class SniperGun_Script;
class SprayDecalScript;

class InGameBUY : public engine::Behaviour {
 public:
  static constexpr int kMaxKillPoints = 4000;

  int killPoints = 200;
  engine::Ref<engine::Text> killPoints_text;
  int Min_killPoints = 60;   // smallest reward (inclusive)
  int Max_killPoints = 150;  // reward upper bound (exclusive)
  int killed_Count = 0;
  engine::Ref<engine::Text> killed_Count_text;
  int ammoPurchase_Cost_1 = 4;  // per round
  int ammoPurchase_Cost = 0;
  engine::Ref<engine::Text> ammoTextPurchase_Cost;
  engine::Ref<PistolGun_Script> pistolGun;
  engine::Ref<Gun_Script> assualtGun;
  engine::Ref<SniperGun_Script> sniperGun;
  int ammo = 0;                  // rounds missing from the reserve of the gun in hand
  int mag = 0;                   // the reserve of the gun in hand
  int sprayPurchase_Cost_1 = 5;  // per charge
  int sprayPurchase_Cost = 0;
  engine::Ref<engine::Text> sprayTextPurchase_Cost;
  engine::Ref<SprayDecalScript> spray;
  int grenadePurchase_Cost_1 = 10;  // per grenade
  int grenadePurchase_Cost = 0;
  engine::Ref<engine::Text> grenadeTextPurchase_Cost;
  engine::Ref<Grenade_Throw> grenade;

  // One reward: nothing once the purse holds 4000 or more; otherwise a random amount from
  // Min_killPoints to Max_killPoints - 1. The sum may pass 4000 until this frame's late update
  // brings the purse, and its label, back to 4000.
  void KillPoints();
  // Counts one kill and shows ": <count>" (a missing label is skipped with a warning).
  void Killed_Counts();
  // The three refills. Too few points shows the low-points warning and buys nothing.
  void AmmoPurchase();
  void SprayPurchase();
  void GreandePurchase();

  void update() override;
  // Kills and rescues made after this component's update still reach the label this frame.
  void lateUpdate() override;

  static constexpr const char* kTypeName = "InGameBUY";
  static void reflect(engine::TypeBuilder<InGameBUY>& t);

 private:
  // Reads the gun in hand's missing rounds and reserve into ammo and mag, and prices the refills.
  void readItems();
  void showPrices();
  // Holds the purse at its cap and shows it.
  void showPoints();
  // Whether `price` can be paid; if not, the hostage panel tells the player so.
  bool canPay(int price);
  void warnLowPoints();
  void warnOnce(bool& warned, std::string_view what);

  bool warnedNoGun_ = false;
  bool warnedNoSpray_ = false;
  bool warnedNoGrenade_ = false;
};
