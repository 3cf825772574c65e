/*
 * Keeps the purse and prices the three refills from the items' live stocks. Each frame update caps
 * and shows the purse, rereads the stocks, shows the prices and then handles the Buy button. A
 * purchase follows one path: readItems, canPay, take the points, fill the item, then refresh the
 * labels. The computed members are shared between these steps, so readItems has to run before a
 * price is shown or charged.
 */
#include "game/shop/in_game_buy.h"

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/input/virtual_input.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_call.h"
#include "game/weapons/grenade_throw.h"
#include "game/weapons/gun_script.h"
#include "game/weapons/pistol_gun_script.h"
#include "game/weapons/sniper_gun_script.h"
#include "game/weapons/spray_decal_script.h"
#include "game/weapons/weapon_controller.h"

#include <fmt/format.h>

#include <variant>

using namespace engine;

namespace {

// A shop without one of its labels still sells; the label is only the display.
void show(const Ref<Text>& label, const std::string& text) {
  // Called every frame, so setText runs only when the text differs.
  Text* t = label.get();
  if (t && t->text != text) t->setText(text);
}

}  // namespace

void InGameBUY::KillPoints() {
  // With 3990 points and a reward of 100 the purse holds 4090 until showPoints cuts it to 4000. At
  // the cap no reward is drawn.
  if (killPoints >= kMaxKillPoints) return;
  // The sum may pass 4000 for a moment; this frame's late update brings purse and label back.
  killPoints += Random::range(Min_killPoints, Max_killPoints);
}

void InGameBUY::Killed_Counts() {
  ++killed_Count;
  // Written directly and not through show(), since the count differs on every call and a missing
  // label should be reported.
  if (Text* label = killed_Count_text.get()) {
    label->setText(fmt::format(": {}", killed_Count));
  } else {
    Log::warning("InGameBUY on '{}': killed_Count_text is not set; the kill count is not shown",
                 gameObject().name());
  }
}

namespace {

// The reserve and the rounds missing from it of one gun, or nothing when the shop lacks it.
template <class Gun>
bool readGun(const Ref<Gun>& gun, int& reserve, int& missing) {
  Gun* g = gun.get();
  // A missing gun leaves both outputs untouched; readItems then zeroes them.
  if (!g) return false;
  reserve = g->magazine_Size;
  // The cap comes from the gun's own type, so each gun class is measured against its own limit. A
  // cap of 90 with 60 in reserve would give 30 missing.
  missing = Gun::kReserveCap - reserve;
  return true;
}

}  // namespace

// Refreshes ammo, mag and the three prices without changing any stock or the purse, so it can be
// called as often as needed.
void InGameBUY::readItems() {
  // The missing counts are worked out from the items' own stocks here rather than copied from
  // what each item last showed: a gun switched (or a pickup taken) since the item's own frame
  // would otherwise price, and fill, one gun's reserve with another's numbers.
  bool found = false;
  // Index 1 is assualtGun, 2 is sniperGun, and any other value falls to pistolGun. AmmoPurchase
  // repeats this mapping, and the two must agree or one gun would be priced and another filled.
  switch (WeaponController::currentWeaponIndex.get()) {
    case 1:
      found = readGun(assualtGun, mag, ammo);
      break;
    case 2:
      found = readGun(sniperGun, mag, ammo);
      break;
    default:
      found = readGun(pistolGun, mag, ammo);
      break;
  }
  if (!found) {
    // Zeroes give a price of 0, so the label does not keep the previous gun's cost.
    ammo = mag = 0;
    warnOnce(warnedNoGun_,
             "the gun in hand (pistolGun, assualtGun or sniperGun) is not set; ammunition is not sold");
  }
  // At the default 4 per round, 30 missing rounds cost 120; a full reserve costs 0.
  ammoPurchase_Cost = ammo * ammoPurchase_Cost_1;

  if (SprayDecalScript* s = spray.get()) {
    sprayPurchase_Cost = (SprayDecalScript::kStockCap - s->Availableslot) * sprayPurchase_Cost_1;
  } else {
    sprayPurchase_Cost = 0;
    warnOnce(warnedNoSpray_, "spray is not set; spray charges are not sold");
  }
  if (Grenade_Throw* g = grenade.get()) {
    grenadePurchase_Cost = (Grenade_Throw::kStockCap - g->totalThrows) * grenadePurchase_Cost_1;
  } else {
    grenadePurchase_Cost = 0;
    warnOnce(warnedNoGrenade_, "grenade is not set; grenades are not sold");
  }
}

// Takes the flag by reference, so each missing item is reported once per component although
// readItems runs every frame.
void InGameBUY::warnOnce(bool& warned, std::string_view what) {
  if (warned) return;
  warned = true;
  Log::warning("InGameBUY on '{}': {}", gameObject().name(), what);
}

void InGameBUY::showPrices() {
  show(ammoTextPurchase_Cost, fmt::format("$: {}", ammoPurchase_Cost));
  show(sprayTextPurchase_Cost, fmt::format("$: {}", sprayPurchase_Cost));
  show(grenadeTextPurchase_Cost, fmt::format("$: {}", grenadePurchase_Cost));
}

void InGameBUY::showPoints() {
  if (killPoints >= kMaxKillPoints) killPoints = kMaxKillPoints;
  show(killPoints_text, fmt::format("$: {}", killPoints));
}

void InGameBUY::update() {
  // The purse is capped before the Buy button is handled below, so a purchase there is paid from
  // at most 4000 points.
  showPoints();
  readItems();
  showPrices();
  if (VirtualInput::getButtonDown("Buy")) AmmoPurchase();
}

void InGameBUY::lateUpdate() { showPoints(); }

void InGameBUY::warnLowPoints() {
  // The warning lives with the hostage messages: the level's HostageDetect shows it on the shared
  // message panel. It is reached by name, as the level's buttons reach their components.
  GameObject* owner = nullptr;
  Engine::require().forEachLiveObject(false, [&](GameObject& go) {
    for (const auto& c : go.components())
      if (c->typeName() == "HostageDetect") {
        owner = &go;
        return false;
      }
    return true;
  });
  // Without a HostageDetect in the level the refusal is only logged.
  if (!owner) {
    Log::info("InGameBUY: not enough kill points ({})", killPoints);
    return;
  }
  // The target is given by component and method name, which keeps this code free of the
  // HostageDetect type. Renaming either there would not fail to compile here, so these strings
  // must be changed along with it.
  UiCall call;
  call.target = owner;
  call.component = "HostageDetect";
  call.method = "Amount_Warning";
  invokeUiCall(call, OpArg{}, "InGameBUY");
}

// An exact match is enough: 120 points pay a price of 120 and leave 0, while 119 shows the warning
// and fails.
bool InGameBUY::canPay(int price) {
  if (killPoints < price) warnLowPoints();
  return killPoints >= price;
}

void InGameBUY::AmmoPurchase() {
  // Button presses can come at another moment than update, so the price is worked out again from
  // the gun held now.
  readItems();
  if (!canPay(ammoPurchase_Cost)) return;
  int* reserve = nullptr;
  switch (WeaponController::currentWeaponIndex.get()) {
    case 1:
      reserve = assualtGun ? &assualtGun->magazine_Size : nullptr;
      break;
    case 2:
      reserve = sniperGun ? &sniperGun->magazine_Size : nullptr;
      break;
    default:
      reserve = pistolGun ? &pistolGun->magazine_Size : nullptr;
      break;
  }
  // Checked before any points are taken, so a missing gun costs nothing.
  if (!reserve) return;
  killPoints -= ammoPurchase_Cost;
  // Missing plus present is the full reserve: 30 + 60 = 90. Both numbers must still be those the
  // price was based on, so no reread comes between.
  mag = ammo + mag;
  *reserve = mag;
  showPoints();
  // Read again after the fill, so ammo and the shown price drop to 0 at once and not on the next
  // update.
  readItems();
  showPrices();
}

void InGameBUY::SprayPurchase() {
  readItems();
  if (!canPay(sprayPurchase_Cost)) return;
  SprayDecalScript* s = spray.get();
  // A missing spray has price 0 and can pass canPay, so it is stopped here.
  if (!s) return;
  killPoints -= sprayPurchase_Cost;
  // Adds the whole gap, which brings the stock exactly to the cap; there is no partial refill when
  // the points fall short.
  s->Availableslot += SprayDecalScript::kStockCap - s->Availableslot;
  showPoints();
  readItems();
  showPrices();
}

void InGameBUY::GreandePurchase() {
  readItems();
  if (!canPay(grenadePurchase_Cost)) return;
  Grenade_Throw* g = grenade.get();
  if (!g) return;
  // The charge uses the price from the readItems call above, so it must be taken before the stock
  // changes and the price is worked out anew.
  killPoints -= grenadePurchase_Cost;
  g->totalThrows += Grenade_Throw::kStockCap - g->totalThrows;
  showPoints();
  readItems();
  showPrices();
}

// ammo, mag and the three total costs are exposed too, but update recomputes them each frame, so
// values set from outside do not last.
void InGameBUY::reflect(TypeBuilder<InGameBUY>& t) {
  t.field("killPoints", &InGameBUY::killPoints);
  t.field("killPoints_text", &InGameBUY::killPoints_text);
  t.field("Min_killPoints", &InGameBUY::Min_killPoints);
  t.field("Max_killPoints", &InGameBUY::Max_killPoints);
  t.field("killed_Count", &InGameBUY::killed_Count);
  t.field("killed_Count_text", &InGameBUY::killed_Count_text);
  t.field("ammoPurchase_Cost_1", &InGameBUY::ammoPurchase_Cost_1);
  t.field("ammoPurchase_Cost", &InGameBUY::ammoPurchase_Cost);
  t.field("ammoTextPurchase_Cost", &InGameBUY::ammoTextPurchase_Cost);
  t.field("pistolGun", &InGameBUY::pistolGun);
  t.field("assualtGun", &InGameBUY::assualtGun);
  t.field("sniperGun", &InGameBUY::sniperGun);
  t.field("ammo", &InGameBUY::ammo);
  t.field("mag", &InGameBUY::mag);
  t.field("sprayPurchase_Cost_1", &InGameBUY::sprayPurchase_Cost_1);
  t.field("sprayPurchase_Cost", &InGameBUY::sprayPurchase_Cost);
  t.field("sprayTextPurchase_Cost", &InGameBUY::sprayTextPurchase_Cost);
  t.field("spray", &InGameBUY::spray);
  t.field("grenadePurchase_Cost_1", &InGameBUY::grenadePurchase_Cost_1);
  t.field("grenadePurchase_Cost", &InGameBUY::grenadePurchase_Cost);
  t.field("grenadeTextPurchase_Cost", &InGameBUY::grenadeTextPurchase_Cost);
  t.field("grenade", &InGameBUY::grenade);
  t.op("KillPoints", &InGameBUY::KillPoints);
  t.op("Killed_Counts", &InGameBUY::Killed_Counts);
  t.op("AmmoPurchase", &InGameBUY::AmmoPurchase);
  t.op("SprayPurchase", &InGameBUY::SprayPurchase);
  t.op("GreandePurchase", &InGameBUY::GreandePurchase);
}
