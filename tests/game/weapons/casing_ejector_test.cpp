/*
 * Checks that a cartridge clone appears when the burst arms play their firing animation, and when
 * the ejector method is called directly. The first test sets the animator's flag and steps the
 * world until a clone turns up; the second calls the method with no time passing between calls.
 * Both count clones by name.
 */
#include "game/weapons/casing_ejector.h"
#include "engine/anim/animator.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "range_fixture.h"

#include <gtest/gtest.h>

namespace {

// Counts by the clone's name, so the template called "Brass" in the scene is left out.
int cartridges(RangeWorld& w) {
  int n = 0;
  for (engine::GameObject* go : w.world.engine().liveObjects(false))
    if (go->name() == "Brass(Clone)") ++n;
  return n;
}

const std::string kRifle = R"(, {"id": "brass", "name": "Brass", "transform": {"position": [0, -20, 0]}},
    {"id": "port", "name": "Port", "transform": {"position": [2, 1, 3]}},
    {"id": "arms", "name": "BurstArms", "components": [
      {"type": "Animator", "controller": "anim/rig_burst_arms.controller.json"},
      {"type": "FP_Shooting", "ShootingSlowness": 1, "SpawnPositionCar": {"ref": "port"}, "Cardridge01": {"ref": "brass"}},
      {"type": "ReloadingManager", "BulletShells": "audio/empty_click.wav"}]})";

}  // namespace

TEST(CasingEjector, TheFiringClipsEventDropsACartridgeBesideThePort) {
  RangeWorld w(rangeScene(kRifle));
  auto& arms = *w.world.find("BurstArms")->getComponent<engine::Animator>();
  arms.setBool("isShooting", true);
  ASSERT_TRUE(w.world.stepUntil([&] { return cartridges(w) > 0; }, 1.0f));
  engine::GameObject* first = nullptr;
  for (engine::GameObject* go : w.world.engine().liveObjects(false))
    if (go->name() == "Brass(Clone)") first = go;
  ASSERT_NE(first, nullptr);
  // The port stands at x = 2, so a cartridge one metre to its right is at 3.
  EXPECT_NEAR(first->transform().position().x, 3.0f, 1e-4f) << "one metre to the port's right";
  EXPECT_GE(w.audio().timesPlayed("audio/empty_click.wav"), 1) << "the same event sounds the shell";
  // The clip loops while the trigger is held: one cartridge per pass.
  w.world.stepSeconds(0.5f);
  EXPECT_GE(cartridges(w), 4);
}

TEST(CasingEjector, TwoQuickEventsMakeTwoCartridgesAndNoPortMakesNone) {
  RangeWorld w(rangeScene(kRifle));
  auto& ejector = *w.world.find("BurstArms")->getComponent<FP_Shooting>();
  ejector.bullet_casing();
  ejector.bullet_casing();
  EXPECT_EQ(cartridges(w), 2) << "the slowness limits nothing";
  // With the port cleared the call must return without a clone, so the count stays at 2.
  ejector.SpawnPositionCar = nullptr;
  ejector.bullet_casing();
  EXPECT_EQ(cartridges(w), 2);
}
