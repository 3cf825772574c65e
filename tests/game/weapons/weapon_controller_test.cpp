// WeaponController: one gun in hand, the switching permission, several selections in a frame,
// and the gun in hand carried over a scene load.
#include "weapons_fixture.h"

#include "engine/ui/image.h"
#include "game/player/character_movement.h"
#include "game/weapons/gun_script.h"
#include "game/weapons/pistol_gun_script.h"
#include "game/weapons/sniper_gun_script.h"
#include "game/weapons/weapon_controller.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

using namespace engine;
using namespace weapons_test;

namespace {

// Which weapon objects are active, as "PRS" letters (pistol, rifle, sniper) or '-' for off.
std::string inHand(WeaponsWorld& w) {
  // Relies on find skipping inactive objects: a weapon that is switched off yields a null pointer
  // and prints as '-'. Comparing the whole string also catches two guns being active at once.
  std::string out;
  out += w.find("PistolObj") ? 'P' : '-';
  out += w.find("RifleObj") ? 'R' : '-';
  out += w.find("SniperObj") ? 'S' : '-';
  return out;
}

// Reads the image's enabled flag; the button object itself stays active, or find would return null
// here.
bool scopeButtonShown(WeaponsWorld& w) { return w.find("ScopeButton")->getComponent<Image>()->enabled(); }

// Presses all the keys before a single step, so the controller sees them in the same frame.
void select(WeaponsWorld& w, const std::vector<Key>& keys) {
  for (Key k : keys) w.input().press(k);
  w.step();
}

}  // namespace

TEST(WeaponController, StartsWithTheGunOfTheIndexAndDesktopControls) {
  WeaponsWorld w;
  ASSERT_TRUE(w.load(arsenalSceneJson()));
  w.step();
  EXPECT_EQ(WeaponController::currentWeaponIndex, 0);
  EXPECT_EQ(inHand(w), "P--");
  EXPECT_FALSE(scopeButtonShown(w));
  EXPECT_FALSE(w.find("MobileUI")) << "the on-screen controls are hidden on desktop";
}

TEST(WeaponController, DigitKeysSwitchGunsAndTheScopeButtonFollowsTheSniper) {
  WeaponsWorld w;
  ASSERT_TRUE(w.load(arsenalSceneJson()));
  w.step();
  select(w, {Key::Alpha3});
  EXPECT_EQ(inHand(w), "--S");
  EXPECT_EQ(WeaponController::currentWeaponIndex, 2);
  EXPECT_TRUE(scopeButtonShown(w));
  select(w, {Key::Alpha2});
  EXPECT_EQ(inHand(w), "-R-");
  EXPECT_FALSE(scopeButtonShown(w));
  w.input().virtualButton("Pistol", true);
  w.step();
  // Released after one frame so that the button does not keep selecting the pistol.
  w.input().virtualButton("Pistol", false);
  EXPECT_EQ(inHand(w), "P--") << "the virtual buttons work on desktop too";
}

TEST(WeaponController, SprintingRefusesTheSwitchUntilReleased) {
  WeaponsWorld w;
  ASSERT_TRUE(w.load(arsenalSceneJson()));
  w.step();
  // Sprinting is set directly on the player. The refused press is not remembered: the key has to
  // be pressed again once walking resumes.
  w.player().m_IsWalking = false;
  select(w, {Key::Alpha2});
  EXPECT_EQ(inHand(w), "P--");
  w.player().m_IsWalking = true;
  select(w, {Key::Alpha2});
  EXPECT_EQ(inHand(w), "-R-");
}

TEST(WeaponController, NoSwitchWhileShootingReloadingPausedOrScoped) {
  struct Case {
    const char* what;
    int startWith;  // weapon key to select first: 1, 2 or 3
    // Runs after the starting gun is in hand and before the attempt, and must leave the gun busy
    // when it returns, because the attempt comes in the very next frame.
    std::function<void(WeaponsWorld&)> busy;
    Key attempt;
    std::string staysWith;
  };
  const Case cases[] = {
      {"fire held", 1,
       [](WeaponsWorld& w) {
         // The button stays down, so fire is still held when the switch is tried.
         w.input().holdMouse(MouseButton::Left);
         w.step();
       },
       Key::Alpha3, "P--"},
      {"manual reload", 2,
       [](WeaponsWorld& w) {
         // A partly used magazine makes the reload input count; the second step lets the reload
         // begin before the switch is tried.
         w.find("RifleObj")->getComponent<Gun_Script>()->currentAmmo = 5;
         w.input().press(Key::R);
         w.step(2);
       },
       Key::Alpha3, "-R-"},
      {"automatic reload", 1,
       [](WeaponsWorld& w) {
         // An empty magazine starts the reload without any key.
         w.find("PistolObj")->getComponent<PistolGun_Script>()->currentAmmo = 0;
         w.step(2);
       },
       Key::Alpha2, "P--"},
      {"the sniper's pause after a shot", 3,
       [](WeaponsWorld& w) {
         w.input().holdMouse(MouseButton::Left);
         w.step();
         // With the button up again, the pause after the shot is what refuses the switch, not held
         // fire.
         w.input().releaseMouse(MouseButton::Left);
         w.step(2);
       },
       Key::Alpha1, "--S"},
      {"the scope up", 3,
       [](WeaponsWorld& w) {
         w.input().click(MouseButton::Right);
         w.step(2);
       },
       Key::Alpha1, "--S"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    WeaponsWorld w;
    ASSERT_TRUE(w.load(arsenalSceneJson()));
    w.step();
    // The pistol is already in hand at the start, so selecting it changes nothing; the other two
    // are real switches.
    select(w, {c.startWith == 1 ? Key::Alpha1 : c.startWith == 2 ? Key::Alpha2 : Key::Alpha3});
    c.busy(w);
    select(w, {c.attempt});
    EXPECT_EQ(inHand(w), c.staysWith);
  }
}

TEST(WeaponController, LoweringTheScopeAllowsTheSwitchAgain) {
  WeaponsWorld w;
  ASSERT_TRUE(w.load(arsenalSceneJson()));
  w.step();
  select(w, {Key::Alpha3});
  w.input().click(MouseButton::Right);
  w.step();
  // Refused while the scope is up. The second right click lowers it, and the same key then works.
  select(w, {Key::Alpha1});
  ASSERT_EQ(inHand(w), "--S");
  w.input().click(MouseButton::Right);
  w.step();
  select(w, {Key::Alpha1});
  EXPECT_EQ(inHand(w), "P--");
}

TEST(WeaponController, SeveralSelectionsInOneFrameEndWithTheLast) {
  struct Case {
    std::vector<Key> keys;
    std::string hand;
    bool scope;
  };
  // The last selection is the last in the order pistol, rifle, sniper, not the last key pressed.
  // Pressing 3 and then 2 still ends with the sniper, and 2 and then 1 with the rifle. The scope
  // button has to match the final gun, not one passed through on the way.
  const Case cases[] = {{{Key::Alpha1, Key::Alpha3}, "--S", true},
                        {{Key::Alpha3, Key::Alpha2}, "--S", true},
                        {{Key::Alpha2, Key::Alpha1}, "-R-", false}};
  for (const Case& c : cases) {
    WeaponsWorld w;
    ASSERT_TRUE(w.load(arsenalSceneJson()));
    w.step();
    select(w, c.keys);
    EXPECT_EQ(inHand(w), c.hand);
    EXPECT_EQ(scopeButtonShown(w), c.scope);
  }
}

TEST(WeaponController, TheGunInHandSurvivesASceneLoad) {
  WeaponsWorld w;
  ASSERT_TRUE(w.load(arsenalSceneJson()));
  w.step();
  select(w, {Key::Alpha3});
  ASSERT_EQ(WeaponController::currentWeaponIndex, 2);

  // Loads into the same world, so the new scene's objects start afresh while the static index
  // stays at 2 and picks the sniper again.
  ASSERT_TRUE(w.load(arsenalSceneJson()));
  w.step();
  EXPECT_EQ(WeaponController::currentWeaponIndex, 2);
  EXPECT_EQ(inHand(w), "--S");
  EXPECT_TRUE(scopeButtonShown(w));
}

TEST(WeaponController, EveryRunStartsWithThePistol) {
  {
    // The inner block ends this world before the next one is created. The index was left at 1, so
    // finding 0 afterwards shows that a new world resets it, even before a scene is loaded.
    WeaponsWorld w;
    ASSERT_TRUE(w.load(arsenalSceneJson()));
    w.step();
    select(w, {Key::Alpha2});
    ASSERT_EQ(WeaponController::currentWeaponIndex, 1);
  }
  WeaponsWorld fresh;
  EXPECT_EQ(WeaponController::currentWeaponIndex, 0);
}

TEST(WeaponController, ASelectionBeyondTheWeaponListIsIgnored) {
  WeaponsWorld w;
  // With two weapons the valid indexes are 0 and 1, and the third key asks for 2. The rifle is
  // selected first so that an ignored key can be told from a fall back to the pistol at 0.
  ASSERT_TRUE(w.load(arsenalSceneJson({.weaponCount = 2})));
  w.step();
  select(w, {Key::Alpha2});
  select(w, {Key::Alpha3});
  EXPECT_EQ(WeaponController::currentWeaponIndex, 1);
  EXPECT_NE(w.find("RifleObj"), nullptr);
}

TEST(WeaponController, OnPhonesShowsTheOnScreenControlsAndSwitchesByVirtualButton) {
  WeaponsWorld w(Platform::Phone);
  ASSERT_TRUE(w.load(arsenalSceneJson()));
  w.step();
  EXPECT_NE(w.find("MobileUI"), nullptr);
  // The phone takes the same path as the keys: one frame with the button down switches the gun and
  // shows the scope button.
  w.input().virtualButton("Sniper", true);
  w.step();
  EXPECT_EQ(inHand(w), "--S");
  EXPECT_TRUE(scopeButtonShown(w));
}
