/*
 * Fires and reloads a WeaponSystem inside a small JSON scene and checks the result through its
 * ammunition fields and the world's log. Each test appends the object from burstRifle to
 * rangeScene, sets up the rounds or the Fire button, then steps the world far enough for the
 * component's timers to run out.
 */
#include "game/weapons/weapon_system.h"
#include "engine/core/game_object.h"
#include "range_fixture.h"

#include <gtest/gtest.h>

namespace {

// The text opens with a comma because it follows other objects in the scene's list. `fields` is
// pasted straight after the last member, so it has to bring its own leading comma too.
std::string burstRifle(const std::string& fields) {
  return R"(, {"id": "sys", "name": "Burst", "components": [{"type": "WeaponSystem", "fpsCam": {"ref": "cam"},
      "attackPoint": {"ref": "cam"}, "Ammotxt": {"ref": "ammoText"}, "spread": 0, "range": 50,
      "timeBTshooting": 0.5, "timeBTshots": 0.1, "bulletPertap": 3, "damage": 10,
      "reloadTime": 1, "empty_reloadTime": 0.5)" +
         fields + R"(}]})";
}

}  // namespace

TEST(WeaponSystem, OnePullFiresABurstFewerWhenTheMagazineRunsOut) {
  struct Case {
    int loaded, expectedShots;
  } cases[] = {{30, 3}, {2, 2}};
  for (const Case& c : cases) {
    RangeWorld w(rangeScene(burstRifle(R"(, "magazineSize": 0)")));
    WeaponSystem& s = *w.world.find("Burst")->getComponent<WeaponSystem>();
    s.bulletsLeft = c.loaded;
    w.input().virtualButton("Fire", true);
    w.world.step(2);
    // Fire is released before the second shot is due, so the rest of the burst has to come from
    // the one pull.
    w.input().virtualButton("Fire", false);
    w.world.stepSeconds(0.15f);
    // With shots at about 0, 0.1 and 0.2 s, two are out by now in both rows.
    EXPECT_EQ(c.loaded - s.bulletsLeft, std::min(2, c.expectedShots)) << "two shots 0.1 s apart so far";
    w.world.stepSeconds(0.3f);
    EXPECT_EQ(c.loaded - s.bulletsLeft, c.expectedShots);
  }
}

TEST(WeaponSystem, AReloadMovesWhatTheReserveHasAndLogsIt) {
  RangeWorld w(rangeScene(burstRifle(R"(, "magazineSize": 5)")));
  WeaponSystem& s = *w.world.find("Burst")->getComponent<WeaponSystem>();
  s.bulletsLeft = 10;
  s.Half_Reloading();
  ASSERT_TRUE(s.reloading);
  // 1.6 s outlasts reloadTime and empty_reloadTime even added together (1.5 s).
  w.world.stepSeconds(1.6f);
  // magazineSize acts as the reserve here: its 5 rounds join the 10 loaded, giving 15 and leaving
  // 0.
  EXPECT_EQ(s.bulletsLeft, 15);
  EXPECT_EQ(s.magazineSize, 0);
  EXPECT_FALSE(s.reloading);
  EXPECT_EQ(w.world.log().count("-25"), 1);
}

TEST(WeaponSystem, AHalfReloadIsRefusedAt29AndTakenAt28) {
  for (int loaded : {29, 28}) {
    // The reserve of 90 rules out a refusal for lack of rounds, and a new world per value starts
    // with no reload running.
    RangeWorld w(rangeScene(burstRifle(R"(, "magazineSize": 90)")));
    WeaponSystem& s = *w.world.find("Burst")->getComponent<WeaponSystem>();
    s.bulletsLeft = loaded;
    s.Half_Reloading();
    EXPECT_EQ(s.reloading, loaded == 28) << loaded;
  }
}

// The collider sits on the child and the health on its parent, so a hit has to find its way up
// from the limb.
TEST(WeaponSystem, AShotOnARagdollTargetsLimbHurtsItsHealth) {
  RangeWorld w(rangeScene(burstRifle(R"(, "magazineSize": 0)") + R"(,
      {"name": "Target", "transform": {"position": [0, 1, 10]}, "components": [{"type": "EnemyHealth", "health": 100}],
       "children": [{"name": "Chest", "tag": "Enemy Skeleton", "components": [{"type": "BoxCollider", "size": [1, 1, 1]}]}]})"));
  w.input().virtualButton("Fire", true);
  w.world.step(2);
  w.input().virtualButton("Fire", false);
  w.world.stepSeconds(0.4f);
  EXPECT_EQ(w.world.log().count("Chest"), 3);
  EXPECT_EQ(w.world.log().count("Hit"), 3);
}
