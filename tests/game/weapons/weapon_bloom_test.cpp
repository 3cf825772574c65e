/*
 * Puts a walker into different movement states and checks how wide its weapon's bloom becomes.
 * Input is set first, then the world steps so that the movement state catches up, and then a shot
 * is taken and its bloom compared. Standing gives 3; walking multiplies it by 1.5, running by 2,
 * and crouching or aiming by 0.5.
 */
#include "game/weapons/weapon_bloom.h"
#include "../player/walker_fixture.h"
#include "engine/core/game_object.h"
#include "engine/input/input_system.h"

#include <gtest/gtest.h>

using engine::Key;

namespace {

struct BloomWorld : WalkerWorld {
  BloomWorld() : WalkerWorld(walkerScene("", R"(, {"type": "WeaponBloom"})")) {}
  WeaponBloom& bloom() { return *world.find("Walker")->getComponent<WeaponBloom>(); }
  // One shot's bloom, and a check that the offsets stay inside it.
  float shot() {
    engine::Transform& muzzle = world.find("Walker/Follow")->transform();
    // The resting angles are taken before the call, and currentBloom after it, because BloomAngle
    // updates that value.
    const engine::Vector3 base = muzzle.localEulerAngles();
    const engine::Vector3 angles = bloom().BloomAngle(muzzle);
    const float b = bloom().currentBloom;
    EXPECT_LE(std::abs(angles.x - base.x), b + 1e-4f);
    EXPECT_LE(std::abs(angles.y - base.y), b + 1e-4f);
    EXPECT_LE(std::abs(angles.z - base.z), b + 1e-4f);
    return b;
  }
};

}  // namespace

TEST(WeaponBloom, GrowsWithSpeedAndSettlesAtRest) {
  BloomWorld w;
  EXPECT_FLOAT_EQ(w.shot(), 3.0f);
  w.input().setAxis("Vertical", 1.0f);
  w.world.step(3);
  EXPECT_FLOAT_EQ(w.shot(), 4.5f);
  w.input().hold(Key::LeftShift);
  w.world.step(3);
  EXPECT_FLOAT_EQ(w.shot(), 6.0f);
  w.input().release(Key::LeftShift);
  w.input().setAxis("Vertical", 0.0f);
  w.world.step(3);
  EXPECT_FLOAT_EQ(w.shot(), 3.0f);
}

TEST(WeaponBloom, CrouchingNarrowsItMovingCrouchedWidensItAndAimingHalvesIt) {
  BloomWorld w;
  w.input().press(Key::LeftControl);
  w.world.step(2);
  EXPECT_FLOAT_EQ(w.shot(), 1.5f);
  w.input().setAxis("Vertical", 1.0f);
  w.world.step(2);
  // The factors combine: 3 x 0.5 x 1.5 = 2.25.
  EXPECT_FLOAT_EQ(w.shot(), 2.25f);
  w.input().press(Key::LeftControl);  // back to walking
  // The forward axis is still held from above, so this makes the walker run: 3 x 2 x 0.5 = 3.
  w.input().hold(Key::LeftShift);
  w.input().holdMouse(engine::MouseButton::Right);
  w.world.step(3);
  EXPECT_FLOAT_EQ(w.shot(), 3.0f) << "running while aiming";
}
