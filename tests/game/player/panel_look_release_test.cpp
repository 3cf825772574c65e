// The out-of-ammunition panel and the mouse look: whatever hides the panel — its close button,
// a refilled reserve, a switch to another gun — gives the look back; and the level's own panel
// carries its close, watch-an-ad and buy buttons.
#include "tests/game/weapons/weapons_fixture.h"

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/platform/application.h"
#include "engine/ui/button.h"
#include "game/ads/consent_and_buttons.h"
#include "game/game_types.h"
#include "game/player/character_movement.h"
#include "game/player/panel_look_release.h"
#include "game/shop/shop_buttons.h"
#include "game/weapons/gun_script.h"
#include "game/weapons/pistol_gun_script.h"

#include <gtest/gtest.h>

#include <functional>

using namespace engine;
using namespace weapons_test;

namespace {

bool lookFrozen(WeaponsWorld& w) {
  return w.player().Windows_Sensitivity == 0.0f || !w.player().m_cursorIsLocked;
}

}  // namespace

TEST(PanelLookRelease, TheLookComesBackWhateverHidesTheOutOfAmmoPanel) {
  struct Case {
    const char* what;
    std::function<void(WeaponsWorld&)> hide;
  };
  const Case cases[] = {
      {"its close button",
       [](WeaponsWorld& w) { w.findNamed("AmmoPanel")->getComponent<PanelLookRelease>()->Close(); }},
      {"a refilled reserve",
       [](WeaponsWorld& w) { w.find("PistolObj")->getComponent<PistolGun_Script>()->magazine_Size = 36; }},
      {"a switch to the rifle", [](WeaponsWorld& w) { w.input().press(Key::Alpha2); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    WeaponsWorld w;
    ASSERT_TRUE(w.load(arsenalSceneJson()));
    w.findNamed("AmmoPanel")->addComponent<PanelLookRelease>();
    w.step();
    PistolGun_Script& pistol = *w.find("PistolObj")->getComponent<PistolGun_Script>();
    pistol.currentAmmo = 0;
    pistol.magazine_Size = 0;
    w.input().press(Key::R);  // asks for ammunition: the panel opens
    w.step(2);
    ASSERT_TRUE(w.findNamed("AmmoPanel")->activeSelf());
    ASSERT_TRUE(lookFrozen(w));

    c.hide(w);
    w.step(3);
    EXPECT_FALSE(w.findNamed("AmmoPanel")->activeSelf());
    EXPECT_EQ(w.player().Windows_Sensitivity, 6.0f);
    EXPECT_TRUE(w.player().m_cursorIsLocked);
  }
}

TEST(PanelLookRelease, TheLevelsOutOfAmmoPanelCarriesCloseAdAndBuyButtons) {
  engine::testing::World::registerTypes(&registerGameTypes);
  engine::testing::World w;
  Application::configure({.headless = true});
  ASSERT_TRUE(w.loadScene("Level1"));
  w.step();
  CharacterMovement& look = *CharacterMovement::Instance.get();
  // The scene's rig (the prefab's template hierarchy shares its names).
  Transform& rig = *look.transform().parent();
  auto part = [&](std::string_view path) -> GameObject* {
    Transform* t = rig.find(path);
    return t ? &t->gameObject() : nullptr;
  };
  GameObject* panel = part("HUD/AmmoEarnPanel");
  ASSERT_TRUE(panel);

  // The pistol in hand runs dry (a gun with a reserve hides the panel at once).
  auto& pistol = *part("Player/CameraPivot/Recoil/Main Camera/Pistol")->getComponent<PistolGun_Script>();
  pistol.currentAmmo = 0;
  pistol.magazine_Size = 0;
  panel->setActive(true);  // what the empty gun does when fire or reload is asked for
  w.step();
  EXPECT_EQ(look.Windows_Sensitivity, 0.0f);

  GameObject* buttons = part("HUD/AmmoEarnPanel/OfferButtons");
  ASSERT_TRUE(buttons);
  EXPECT_TRUE(buttons->getComponent<ShopButtons>()->shop) << "the buy button reaches the level's shop";
  auto* ads = buttons->getComponent<InfoButtonRegistrar>();
  ASSERT_TRUE(ads);
  EXPECT_EQ(ads->buttonType, ButtonType::Rewarded);
  ASSERT_EQ(ads->targetButtons.size(), 1u);
  EXPECT_EQ(ads->targetButtons[0]->gameObject().name(), "WatchAd");
  ASSERT_TRUE(part("HUD/AmmoEarnPanel/OfferButtons/Buy"));

  part("HUD/AmmoEarnPanel/OfferButtons/Close")->getComponent<Button>()->press();
  w.step();
  EXPECT_FALSE(panel->activeSelf());
  EXPECT_EQ(look.Windows_Sensitivity, 6.0f);
  EXPECT_TRUE(look.m_cursorIsLocked);
}
