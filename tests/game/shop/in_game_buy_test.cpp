// The kill-points shop: refill prices per missing unit, what a purchase raises, the refusal when
// points are short, the gun in hand after a switch, and the purse's label never lagging the
// purse.
#include "arsenal_fixture.h"

#include "engine/core/engine.h"
#include "engine/ui/text.h"
#include "game/shop/in_game_buy.h"
#include "game/weapons/grenade_throw.h"
#include "game/weapons/gun_script.h"
#include "game/weapons/pistol_gun_script.h"
#include "game/weapons/sniper_gun_script.h"
#include "game/weapons/spray_decal_script.h"
#include "game/weapons/weapon_controller.h"

#include <gtest/gtest.h>

#include <fmt/format.h>

using namespace engine;
using namespace weapons_test;
using namespace arsenal_test;

namespace {

// The three guns of the weapons fixture, the arsenal, the price and points labels and the shop.
struct ShopWorld {
  explicit ShopWorld(int points = 200) {
    registerArsenalTestTypes();
    std::string guns = arsenalSceneJson();
    // The guns' scene with the arsenal objects and the shop spliced into its object list.
    const std::string extra = arsenalBaseObjects() + arsenalObject() + "," +
                              fmt::format(R"(
      {{ "id": "points", "name": "Points", "components": [ {{ "type": "Text" }} ] }},
      {{ "id": "ammoPrice", "name": "AmmoPrice", "components": [ {{ "type": "Text" }} ] }},
      {{ "id": "sprayPrice", "name": "SprayPrice", "components": [ {{ "type": "Text" }} ] }},
      {{ "id": "grenadePrice", "name": "GrenadePrice", "components": [ {{ "type": "Text" }} ] }},
      {{ "name": "Shop", "components": [ {{ "type": "InGameBUY", "killPoints": {},
          "killPoints_text": {{ "ref": "points" }}, "ammoTextPurchase_Cost": {{ "ref": "ammoPrice" }},
          "sprayTextPurchase_Cost": {{ "ref": "sprayPrice" }}, "grenadeTextPurchase_Cost": {{ "ref": "grenadePrice" }},
          "pistolGun": {{ "ref": "pistolObj" }}, "assualtGun": {{ "ref": "rifleObj" }}, "sniperGun": {{ "ref": "sniperObj" }},
          "spray": {{ "ref": "arsenal" }}, "grenade": {{ "ref": "arsenal" }} }} ] }},)",
                                          points);
    const size_t at = guns.find("\"objects\": [") + std::string("\"objects\": [").size();
    guns.insert(at, extra);
    // The arsenal's camera, recoil and audio hub come first, so the guns share them.
    EXPECT_TRUE(w.load(guns));
    w.step();
  }
  InGameBUY& shop() { return *w.find("Shop")->getComponent<InGameBUY>(); }
  std::string text(std::string_view name) { return w.find(name)->getComponent<Text>()->text; }
  WeaponsWorld w;
};

}  // namespace

TEST(InGameBUY, RefillsCostAFixedPricePerMissingUnitAndFillToTheCap) {
  struct Case {
    const char* item;
    int stock;  // before the purchase
    int price;
  };
  // Ammunition for the pistol in hand (cap 36, 4 a round), spray (cap 25, 5 a charge), grenades
  // (cap 5, 10 each): full, half full and empty.
  const Case cases[] = {{"ammo", 36, 0},   {"ammo", 18, 72},   {"ammo", 0, 144},
                        {"spray", 25, 0},  {"spray", 12, 65},  {"spray", 0, 125},
                        {"grenade", 5, 0}, {"grenade", 2, 30}, {"grenade", 0, 50}};
  for (const Case& c : cases) {
    SCOPED_TRACE(fmt::format("{} at {}", c.item, c.stock));
    ShopWorld s(1000);
    auto* pistol = s.w.findNamed("PistolObj")->getComponent<PistolGun_Script>();
    auto* spray = s.w.find("Arsenal")->getComponent<SprayDecalScript>();
    auto* grenade = s.w.find("Arsenal")->getComponent<Grenade_Throw>();
    const std::string item = c.item;
    if (item == "ammo") pistol->magazine_Size = c.stock;
    if (item == "spray") spray->Availableslot = c.stock;
    if (item == "grenade") grenade->totalThrows = c.stock;
    s.w.step();
    const std::string label = item == "ammo" ? "AmmoPrice" : item == "spray" ? "SprayPrice" : "GrenadePrice";
    EXPECT_EQ(s.text(label), fmt::format("$: {}", c.price));
    if (item == "ammo") s.shop().AmmoPurchase();
    if (item == "spray") s.shop().SprayPurchase();
    if (item == "grenade") s.shop().GreandePurchase();
    EXPECT_EQ(s.shop().killPoints, 1000 - c.price);
    EXPECT_EQ(s.text("Points"), fmt::format("$: {}", 1000 - c.price));
    EXPECT_EQ(s.text(label), "$: 0");
    if (item == "ammo") EXPECT_EQ(pistol->magazine_Size, 36);
    if (item == "spray") EXPECT_EQ(spray->Availableslot, 25);
    if (item == "grenade") EXPECT_EQ(grenade->totalThrows, 5);
  }
}

TEST(InGameBUY, TooFewPointsBuyNothingAndExactlyEnoughLeavesZero) {
  for (int points : {119, 120}) {
    SCOPED_TRACE(points);
    ShopWorld s(points);
    WeaponController::currentWeaponIndex = 1;
    s.w.findNamed("RifleObj")->getComponent<Gun_Script>()->magazine_Size = 150;  // 30 missing: 120
    s.w.step();
    EXPECT_EQ(s.text("AmmoPrice"), "$: 120");
    s.shop().AmmoPurchase();
    EXPECT_EQ(s.shop().killPoints, points == 120 ? 0 : 119);
    EXPECT_EQ(s.w.findNamed("RifleObj")->getComponent<Gun_Script>()->magazine_Size,
              points == 120 ? 180 : 150);
  }
}

TEST(InGameBUY, TheBuyButtonRefillsTheGunInHandEvenRightAfterASwitch) {
  ShopWorld s(1000);
  auto* rifle = s.w.findNamed("RifleObj")->getComponent<Gun_Script>();
  auto* sniper = s.w.findNamed("SniperObj")->getComponent<SniperGun_Script>();
  WeaponController::currentWeaponIndex = 1;
  rifle->magazine_Size = 100;
  sniper->magazine_Size = 40;
  s.w.step();
  EXPECT_EQ(s.text("AmmoPrice"), "$: 320");
  // The sniper rifle is taken up after the shop's frame: the purchase fills the sniper rifle to
  // its own cap and charges for its own missing rounds, not the rifle's.
  WeaponController::currentWeaponIndex = 2;
  s.shop().AmmoPurchase();
  EXPECT_EQ(sniper->magazine_Size, 90);
  EXPECT_EQ(rifle->magazine_Size, 100);
  EXPECT_EQ(s.shop().killPoints, 1000 - 50 * 4);
  // The phone's "Buy" button buys ammunition only.
  WeaponController::currentWeaponIndex = 1;
  auto* spray = s.w.find("Arsenal")->getComponent<SprayDecalScript>();
  s.w.input().virtualButton("Buy", true);
  s.w.step(2);
  s.w.input().virtualButton("Buy", false);
  s.w.step();
  EXPECT_EQ(rifle->magazine_Size, 180);
  EXPECT_EQ(spray->Availableslot, 20);
  EXPECT_EQ(s.shop().killPoints, 800 - 80 * 4);
}

namespace {

// Pays a kill reward during every frame's update, before or after the shop's own update.
class KillEveryFrame : public Behaviour {
 public:
  static constexpr const char* kTypeName = "KillEveryFrame";
  Ref<InGameBUY> shop;
  void update() override { shop->KillPoints(); }
};

void registerKillEveryFrame() { TypeRegistry::instance().add<KillEveryFrame, Behaviour>(); }

}  // namespace

TEST(InGameBUY, ThePointsLabelNeverLagsThePurseAndTheCapHolds) {
  ShopWorld s(3500);
  engine::testing::World::registerTypes(&registerKillEveryFrame);
  // Both orders: the killer made before and after the shop in the frame's update list.
  for (int i = 0; i < 2; ++i) {
    GameObject* killer = s.w.world().create(fmt::format("Killer{}", i));
    killer->addComponent<KillEveryFrame>()->shop = &s.shop();
  }
  for (int frame = 0; frame < 20; ++frame) {
    s.w.step();
    EXPECT_LE(s.shop().killPoints, 4000);
    EXPECT_EQ(s.text("Points"), fmt::format("$: {}", s.shop().killPoints));
    if (frame == 10) {
      s.shop().GreandePurchase();  // free with a full stock
      EXPECT_EQ(s.text("Points"), fmt::format("$: {}", s.shop().killPoints));
    }
  }
  EXPECT_EQ(s.shop().killPoints, 4000);
}
