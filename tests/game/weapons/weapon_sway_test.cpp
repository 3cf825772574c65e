// WeaponSway: the offset per look input, its limits, the dead zone and the easing.
#include "weapons_fixture.h"

#include "game/player/character_movement.h"
#include "game/weapons/weapon_sway.h"

#include <gtest/gtest.h>

#include <fmt/format.h>

using namespace engine;
using namespace weapons_test;

namespace {

const Vector3 kRest{0.3f, -0.2f, 0.4f};

WeaponSway& makeSway(WeaponsWorld& w, float smoothness) {
  GameObject* go = w.world().create("WeaponModel");
  go->transform().setLocalPosition(kRest);
  auto* s = go->addComponent<WeaponSway>();
  s->swaySmoothness = smoothness;
  return *s;
}

}  // namespace

TEST(WeaponSway, TargetOffsetFollowsTheLookWithinItsLimits) {
  struct Case {
    Vector2 look;
    Vector3 offset;
  };
  const Case cases[] = {
      {{1.0f, 0.0f}, {0.05f, 0.0f, -0.03f}},  // 0.1 clamped to 0.05; tilt 0.03 back
      {{0.2f, -0.3f}, {0.02f, -0.03f, -0.006f}},
      {{-5.0f, 5.0f}, {-0.05f, 0.05f, 0.05f}},  // every axis at its limit
      {{0.005f, 0.0f}, {0.0f, 0.0f, 0.0f}},     // inside the dead zone: back to rest
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(fmt::format("look ({}, {})", c.look.x, c.look.y));
    WeaponsWorld w;
    // A smoothness of 60 at 60 frames per second reaches the target in one frame.
    WeaponSway& sway = makeSway(w, 60.0f);
    w.step();
    w.player().lookInput = c.look;
    w.step();
    const Vector3 p = sway.transform().localPosition();
    EXPECT_NEAR(p.x, kRest.x + c.offset.x, 1e-5f);
    EXPECT_NEAR(p.y, kRest.y + c.offset.y, 1e-5f);
    EXPECT_NEAR(p.z, kRest.z + c.offset.z, 1e-5f);
  }
}

TEST(WeaponSway, EasesTowardsTheTargetAndBackToTheRestPosition) {
  WeaponsWorld w;
  WeaponSway& sway = makeSway(w, 4.0f);
  w.step();
  EXPECT_EQ(sway.initialPosition, kRest);
  w.player().lookInput = {1.0f, 0.0f};
  w.step();
  // 4 × 1/60 of the way in one frame.
  EXPECT_NEAR(sway.transform().localPosition().x, kRest.x + 0.05f * (4.0f / 60.0f), 1e-6f);
  w.stepSeconds(3.0f);
  EXPECT_NEAR(sway.transform().localPosition().x, kRest.x + 0.05f, 1e-4f);
  w.player().lookInput = {0.0f, 0.0f};
  w.stepSeconds(3.0f);
  EXPECT_NEAR(Vector3::distance(sway.transform().localPosition(), kRest), 0.0f, 1e-4f);
}
