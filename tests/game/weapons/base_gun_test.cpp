/*
 * Exercises the shared gun behaviour through three concrete guns in a range scene. The tests hold
 * a BaseGun reference, set its counts directly or send mouse and key input, then step the world
 * and read back rounds, reserve and reload state. currentAmmo is what is loaded, while
 * magazine_Size is, despite its name, the reserve that reloads draw from. The sniper rifle refers
 * to additional objects, so its scenes need both the extra objects and the extra fields.
 */
#include "engine/core/game_object.h"
#include "engine/ui/text.h"
#include "game/weapons/camera_recoil.h"
#include "game/weapons/pistol_gun.h"
#include "game/weapons/rifle_gun.h"
#include "game/weapons/sniper_gun.h"
#include "range_fixture.h"

#include <gtest/gtest.h>

namespace {

const std::string kSniperExtras = R"(, {"id": "cross", "name": "Cross"}, {"id": "switch", "name": "Switch"},
    {"id": "grenadeButton", "name": "GrenadeButton", "components": [{"type": "Image"}]},
    {"id": "sway", "name": "Sway", "components": [{"type": "WeaponSway"}]})";
const std::string kSniperFields = R"(, "CrossHairUI": {"ref": "cross"}, "Switching_Button": {"ref": "switch"},
    "Grenade_Button": {"ref": "grenadeButton"}, "weaponSway": {"ref": "sway"})";

BaseGun& gun(RangeWorld& w) {
  // The cast is unchecked: the Behaviour found on the Gun object has to be a BaseGun, or using the
  // reference is undefined.
  return *static_cast<BaseGun*>(w.world.find("Gun")->getComponent<engine::Behaviour>());
}

}  // namespace

TEST(BaseGun, EachGunWritesItsOwnNumbersOverTheDesignersAndStartsFull) {
  struct Case {
    std::string type;
    int maxAmmo, reserve, minDamage, maxDamage;
    float spread, fireRate, reloadTime, shortReloadTime, impactForce, trailSpeed;
  } cases[] = {{"PistolGun", 12, 36, 15, 30, 0.015f, 2.2f, 3.2f, 2.0f, 100.0f, 200.0f},
               {"RifleGun", 30, 180, 15, 30, 0.03f, 10.0f, 0.5f, 2.0f, 150.0f, 200.0f},
               {"SniperGun", 10, 90, 95, 112, 0.03f, 1.0f, 2.0f, 2.0f, 150.0f, 400.0f}};
  // None of these values belongs to any of the guns, so one that survived from the scene would
  // show as a mismatch; magazine_Size 7, for instance, must become 36 on the pistol.
  const std::string designer = R"(, "maxAmmo": 99, "magazine_Size": 7, "fireRate": 50, "spread": 0.5,
      "minDamage": 1, "maxDamage": 2, "reloadTime": 9, "impactForce": 1)";
  for (const Case& c : cases) {
    const bool sniper = c.type == "SniperGun";
    RangeWorld w(rangeScene((sniper ? kSniperExtras : "") +
                            gunObject(c.type, designer + (sniper ? kSniperFields : ""))));
    BaseGun& g = gun(w);
    EXPECT_EQ(g.maxAmmo, c.maxAmmo) << c.type;
    EXPECT_EQ(g.currentAmmo, c.maxAmmo) << c.type;
    EXPECT_EQ(g.magazine_Size, c.reserve) << c.type;
    EXPECT_EQ(g.minDamage, c.minDamage) << c.type;
    EXPECT_EQ(g.maxDamage, c.maxDamage) << c.type;
    EXPECT_FLOAT_EQ(g.spread, c.spread) << c.type;
    EXPECT_FLOAT_EQ(g.fireRate, c.fireRate) << c.type;
    EXPECT_FLOAT_EQ(g.reloadTime, c.reloadTime) << c.type;
    EXPECT_FLOAT_EQ(g.shortReloadTime, c.shortReloadTime) << c.type;
    EXPECT_FLOAT_EQ(g.impactForce, c.impactForce) << c.type;
    EXPECT_FLOAT_EQ(g.trailSpeed, c.trailSpeed) << c.type;
    EXPECT_EQ(w.world.find("AmmoText")->getComponent<engine::Text>()->text,
              std::to_string(c.maxAmmo) + "/" + std::to_string(c.reserve));
  }
}

TEST(BaseGun, ExtraRoundsCountOnlyBeyondOneFullMagazine) {
  RangeWorld w(rangeScene(gunObject("RifleGun")));
  BaseGun& g = gun(w);
  struct Case {
    // The extra count is loaded plus reserve less one magazine of 30, floored at zero: 29 + 180 -
    // 30 = 179, 10 + 5 falls short and gives 0, and 0 + 31 gives 1.
    int loaded, reserve, extra;
  } cases[] = {{29, 180, 179}, {10, 5, 0}, {30, 0, 0}, {0, 31, 1}};
  for (const Case& c : cases) {
    g.currentAmmo = c.loaded;
    g.magazine_Size = c.reserve;
    g.UpdateAmmoUI();
    EXPECT_EQ(g.GetAmmo, c.extra) << c.loaded << " + " << c.reserve;
  }
}

TEST(BaseGun, TheManualReloadIsTakenBelowAFullMagazineOnly) {
  for (int loaded : {29, 30}) {
    RangeWorld w(rangeScene(gunObject("RifleGun")));
    BaseGun& g = gun(w);
    g.currentAmmo = loaded;
    w.input().press(engine::Key::R);
    w.world.step(2);
    EXPECT_EQ(g.isReloading, loaded < 30) << loaded;
    // Long enough to outlast the rifle's shortReloadTime of 2 s, so the reload has ended before
    // the counts are read.
    w.world.stepSeconds(2.2f);
    EXPECT_EQ(g.currentAmmo, 30);
    // With 29 loaded one round moves and 179 remain; with 30 loaded the key press must leave the
    // reserve at 180.
    EXPECT_EQ(g.magazine_Size, 180 - (30 - loaded));
    EXPECT_FALSE(g.isReloading);
  }
}

TEST(BaseGun, EveryShotKicksTheCameraAndTakesARound) {
  RangeWorld w(rangeScene(gunObject("RifleGun")));
  BaseGun& g = gun(w);
  auto& recoil = *w.world.find("Cam")->getComponent<CameraRecoil>();
  w.input().holdMouse(engine::MouseButton::Left);
  w.world.stepSeconds(0.55f);
  w.input().releaseMouse(engine::MouseButton::Left);
  w.world.step();
  // Ten shots a second while held: the first at once, then one every 0.1 s.
  EXPECT_NEAR(30 - g.currentAmmo, 6, 1);
  EXPECT_LT(recoil.targetRotation.x, 0.0f);
  // Compared with the rounds really spent rather than a fixed 6, so shots and sounds must agree
  // exactly even though the shot count has a tolerance.
  EXPECT_EQ(w.audio().timesPlayed("audio/rifle_shot.wav"), 30 - g.currentAmmo);
}

TEST(SniperGun, PausesTwoSecondsAfterEveryShotWhateverItsFireRate) {
  RangeWorld w(rangeScene(kSniperExtras + gunObject("SniperGun", kSniperFields)));
  BaseGun& g = gun(w);
  w.input().holdMouse(engine::MouseButton::Left);
  w.world.step();
  ASSERT_EQ(g.currentAmmo, 9);
  // isReloading also covers the pause after a shot, even with nine rounds still loaded.
  EXPECT_TRUE(g.isReloading);
  w.world.stepSeconds(1.9f);
  EXPECT_EQ(g.currentAmmo, 9) << "the 1 s of the fire rate is not enough";
  w.world.stepSeconds(0.3f);
  EXPECT_EQ(g.currentAmmo, 8);
  // By now 1.9 + 0.3 + 3.9 = 6.1 s have passed since the first shot, so shots fell at about 0, 2,
  // 4 and 6 s: 10 - 4 = 6 rounds.
  w.world.stepSeconds(3.9f);
  EXPECT_EQ(g.currentAmmo, 6) << "one shot every 2 s";
}

TEST(SniperGun, TheEmptyReloadRunsBothPhasesBeforeTheRoundsMove) {
  RangeWorld w(rangeScene(kSniperExtras + gunObject("SniperGun", kSniperFields)));
  BaseGun& g = gun(w);
  g.currentAmmo = 0;
  w.world.step();
  ASSERT_TRUE(g.isReloading);
  // The rounds must move between 2.05 and 2.25 s after this point; a reload that ended with the 2
  // s reloadTime alone would fail the next check.
  w.world.stepSeconds(2.05f);
  EXPECT_EQ(g.currentAmmo, 0) << "still in the bolt phase";
  w.world.stepSeconds(0.2f);
  EXPECT_EQ(g.currentAmmo, 10);
  EXPECT_EQ(g.magazine_Size, 80);
}
