// The sniper rifle's own rules: the pause after every shot, the two-phase automatic reload,
// the damage drawn as the shot leaves, and the scope with its side effects.
#include "weapons_fixture.h"

#include "engine/anim/animator.h"
#include "engine/ui/image.h"
#include "game/enemies/enemies_health.h"
#include "game/enemies/enemy_damage.h"
#include "game/player/character_movement.h"
#include "game/weapons/sniper_gun_script.h"
#include "game/weapons/weapon_sway.h"

#include <gtest/gtest.h>

#include <fmt/format.h>

#include <vector>

using namespace engine;
using namespace weapons_test;

namespace {

// Ends with a comma because more scene objects are appended after it; text passed as objects to
// sniperScene must end the same way.
const char* kArms = R"(
      { "id": "arms", "name": "Arms", "components": [ { "type": "Animator", "controller": "anim/fp_sniper.controller.json" } ] },)";

// Builds a sniper scene whose gun always refers to the arms' animator. Extra fields get a leading
// comma only when there are some, which keeps the JSON valid.
std::string sniperScene(const std::string& fields = "", const std::string& objects = "") {
  return gunSceneJson(
      {.kind = GunKind::Sniper,
       .gunFields = R"("Character": { "ref": "arms" })" + (fields.empty() ? "" : ", " + fields),
       .extraObjects = kArms + objects});
}

Animator& arms(WeaponsWorld& w) { return *w.find("Arms")->getComponent<Animator>(); }

}  // namespace

TEST(SniperGun, TenRoundsTakeAtLeastEighteenSecondsAndThePauseBlocksHeldFire) {
  // Holds fire through a full magazine and one reload. The eleventh shot proves that firing
  // resumes: ten rounds span at least 18 s and the reload gap adds at least 4.15 s, well inside
  // the 40 s limit that stops a stuck gun from looping for ever.
  WeaponsWorld w;
  ASSERT_TRUE(w.load(sniperScene()));
  w.step();
  SniperGun_Script& sniper = *w.find("Gun")->getComponent<SniperGun_Script>();
  w.input().holdMouse(MouseButton::Left);
  std::vector<float> shotTimes;
  int previous = sniper.currentAmmo;
  bool reloadedEmpty = false;
  while (Time::time() < 40.0f && shotTimes.size() < 11) {
    w.step();
    // A shot is recognised by the round count dropping; a reload raises the count and so is not
    // recorded.
    if (sniper.currentAmmo < previous) shotTimes.push_back(Time::time());
    // Needs the count from the step before, so previous is updated last. The jump from 0 to 10
    // shows that the magazine was refilled in one go, after it had run dry.
    if (sniper.currentAmmo == 10 && previous == 0) reloadedEmpty = true;
    previous = sniper.currentAmmo;
  }
  ASSERT_EQ(shotTimes.size(), 11u);
  // Covers the nine gaps inside the first magazine, 9 x 2 s = 18 s. The tenth gap contains the
  // reload and has its own bounds below.
  for (size_t i = 1; i < 10; ++i) EXPECT_GE(shotTimes[i] - shotTimes[i - 1], 2.0f) << "shot " << i;
  EXPECT_GE(shotTimes[9] - shotTimes[0], 18.0f);
  // After the last round: the 2 s pause, then the 2 s + 0.15 s automatic reload, then the next shot.
  EXPECT_TRUE(reloadedEmpty);
  EXPECT_GE(shotTimes[10] - shotTimes[9], 4.15f);
  // The 0.1 s above the minimum leaves room for the frames lost between the pause, the reload and
  // the next shot.
  EXPECT_LT(shotTimes[10] - shotTimes[9], 4.25f);
  // The stock begins at 90 and gives up ten rounds.
  EXPECT_EQ(sniper.magazine_Size, 80);
}

TEST(SniperGun, ThePauseAfterAShotIgnoresTheReloadInput) {
  WeaponsWorld w;
  ASSERT_TRUE(w.load(sniperScene()));
  w.step();
  SniperGun_Script& sniper = *w.find("Gun")->getComponent<SniperGun_Script>();
  w.input().holdMouse(MouseButton::Left);
  w.step();
  // Fire is released before the pause ends, since a held button would shoot again and change the
  // count checked below.
  w.input().releaseMouse(MouseButton::Left);
  ASSERT_EQ(sniper.currentAmmo, 9);
  EXPECT_TRUE(sniper.isReloading);
  EXPECT_TRUE(arms(w).getBool("shotReloading"));
  // This press falls inside the 2 s pause. After 2.1 s in total isReloading is false, so the press
  // was dropped and not kept for later.
  w.input().press(Key::R);
  w.stepSeconds(1.0f);
  w.stepSeconds(1.1f);
  EXPECT_FALSE(sniper.isReloading);
  EXPECT_FALSE(arms(w).getBool("shotReloading"));
  EXPECT_EQ(sniper.currentAmmo, 9) << "no rounds move during the pause";
  w.input().press(Key::R);
  w.step(2);
  EXPECT_TRUE(sniper.isReloading) << "after the pause the manual reload is taken";
  EXPECT_TRUE(arms(w).getBool("isReloading"));
  w.stepSeconds(2.05f);
  EXPECT_EQ(sniper.currentAmmo, 10);
  // The reload moves just the missing round: 9 becomes 10 and the stock goes from 90 to 89.
  EXPECT_EQ(sniper.magazine_Size, 89);
}

TEST(SniperGun, TheEmptyMagazineReloadsInTwoPhases) {
  WeaponsWorld w;
  ASSERT_TRUE(w.load(sniperScene()));
  w.step();
  SniperGun_Script& sniper = *w.find("Gun")->getComponent<SniperGun_Script>();
  // Emptying the magazine by hand skips the shot and its pause, so the timings below belong to the
  // reload alone.
  sniper.currentAmmo = 0;
  w.step(2);
  ASSERT_TRUE(sniper.isReloading);
  EXPECT_TRUE(arms(w).getBool("isReloading"));
  EXPECT_FALSE(arms(w).getBool("shotReloading"));
  // The first phase lasts 2 s under the isReloading flag of the animator. Then shotReloading takes
  // over for 0.15 s, and the count is still 0 because the rounds move at the end of the second
  // phase.
  w.stepSeconds(2.05f);
  EXPECT_FALSE(arms(w).getBool("isReloading"));
  EXPECT_TRUE(arms(w).getBool("shotReloading"));
  EXPECT_EQ(sniper.currentAmmo, 0);
  // 2.05 s + 0.15 s = 2.2 s, just past the 2.15 s that both phases take together.
  w.stepSeconds(0.15f);
  EXPECT_FALSE(arms(w).getBool("shotReloading"));
  EXPECT_FALSE(sniper.isReloading);
  EXPECT_EQ(sniper.currentAmmo, 10);
  EXPECT_EQ(sniper.magazine_Size, 80);
}

TEST(SniperGun, BothKindsOfHitZoneTakeTheDamageDrawnAsTheShotLeaves) {
  // The zone sits on the target while the health is on another object, so the damage has to travel
  // through the enemyHealth reference. Each zone type refers to its own kind of health component.
  for (const char* zone : {"Hitbox", "Scifi_HitBox"}) {
    SCOPED_TRACE(zone);
    const std::string objects = fmt::format(R"(
      {{ "id": "melee", "name": "Melee", "components": [ {{ "type": "EnemiesHealth", "enemyHP": 300 }} ] }},
      {{ "id": "soldier", "name": "Soldier", "components": [ {{ "type": "EnemyDamage", "enemyHP": 300 }} ] }},
      {{ "id": "target", "name": "Target", "transform": {{ "position": [0, 1, 10.5] }},
        "components": [ {{ "type": "BoxCollider", "size": [4, 4, 1] }},
                        {{ "type": "{}", "enemyHealth": {{ "ref": "{}" }} }} ] }},)",
                                            zone, std::string(zone) == "Hitbox" ? "melee" : "soldier");
    WeaponsWorld w;
    // Without spread the shot goes straight ahead and meets the target's near face at z = 10.
    ASSERT_TRUE(w.load(sniperScene(R"("spread": 0)", objects)));
    w.step();
    w.input().holdMouse(MouseButton::Left);
    w.step();
    const SniperGun_Script& sniper = *w.find("Gun")->getComponent<SniperGun_Script>();
    const int loss = std::string(zone) == "Hitbox"
                         ? 300 - w.find("Melee")->getComponent<EnemiesHealth>()->enemyHP
                         : 300 - w.find("Soldier")->getComponent<EnemyDamage>()->enemyHP;
    // The damage is read after the shot and must equal the health lost, which fails if a new value
    // is drawn once the hit has been dealt. The range of 95 to 111 includes both ends.
    EXPECT_EQ(loss, sniper.damage);
    EXPECT_GE(loss, 95);
    EXPECT_LE(loss, 111);
  }
}

TEST(SniperGun, TheScopeHidesTheAimingAidsAndRestoresTheStandardSpread) {
  WeaponsWorld w;
  // A starting spread of 0.05 differs from the standard 0.03, so the value found after lowering
  // the scope tells which of the two was restored.
  ASSERT_TRUE(w.load(sniperScene(R"("spread": 0.05)")));
  w.step();
  SniperGun_Script& sniper = *w.find("Gun")->getComponent<SniperGun_Script>();
  auto* sway = w.find("Sway")->getComponent<WeaponSway>();
  auto* grenade = w.find("GrenadeButton")->getComponent<Image>();

  w.input().click(MouseButton::Right);
  w.step();
  EXPECT_TRUE(sniper.isScoped);
  EXPECT_TRUE(arms(w).getBool("isScoped"));
  EXPECT_EQ(sniper.spread, 0.0f);
  EXPECT_FALSE(sway->enabled());
  EXPECT_FALSE(grenade->enabled());
  // findNamed also returns inactive objects, which find skips, so the hidden ones can still be
  // inspected.
  EXPECT_FALSE(w.findNamed("CrossHair")->activeSelf());
  EXPECT_FALSE(w.findNamed("SwitchButton")->activeSelf());

  // The scope stays put while the sway is off, whatever the look does.
  const Vector3 rest = w.find("Sway")->transform().localPosition();
  // A look input would move the weapon if the sway were running; ten steps give it time to show.
  w.player().lookInput = {1, 1};
  w.step(10);
  EXPECT_EQ(w.find("Sway")->transform().localPosition(), rest);
  w.player().lookInput = {0, 0};

  // ScopeIn is a toggle: called with the scope up, it lowers it and undoes the side effects.
  sniper.ScopeIn();
  EXPECT_FALSE(sniper.isScoped);
  EXPECT_FALSE(arms(w).getBool("isScoped"));
  EXPECT_EQ(sniper.spread, 0.03f) << "the designer's 0.05 is not restored";
  EXPECT_TRUE(sway->enabled());
  EXPECT_TRUE(grenade->enabled());
  EXPECT_TRUE(w.findNamed("CrossHair")->activeSelf());
  EXPECT_TRUE(w.findNamed("SwitchButton")->activeSelf());
}

TEST(SniperGun, SelectingTheGunAgainLowersTheScopeFlagOnly) {
  WeaponsWorld w;
  ASSERT_TRUE(w.load(sniperScene()));
  w.step();
  SniperGun_Script& sniper = *w.find("Gun")->getComponent<SniperGun_Script>();
  sniper.ScopeIn();
  // Switching the object off and on stands in for selecting another gun and coming back. Once it
  // is inactive, findNamed is needed to reach it.
  w.find("Gun")->setActive(false);
  w.findNamed("Gun")->setActive(true);
  EXPECT_FALSE(sniper.isScoped);
  // The spread and the interface stay as the scope left them.
  EXPECT_EQ(sniper.spread, 0.0f);
  EXPECT_FALSE(w.findNamed("CrossHair")->activeSelf());
}
