/*
 * Drives the camera effects frame by frame in a small test world and checks the values they leave
 * behind. The field-of-view kick and the landing dip are routines: a component starts them and
 * world steps advance them, so nothing moves until the world is stepped. The head bob needs no
 * routine; the test calls it directly with a speed and a time step. The kick must be set up with
 * its camera before a routine starts.
 */
#include "engine/kit/fov_kick.h"
#include "engine/kit/head_bob.h"
#include "engine/kit/landing_dip.h"
#include "engine/render/camera.h"
#include "engine/testing/world.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {
// An empty behaviour, there to give the tests a component that can start and stop routines.
class Runner : public engine::Behaviour {};
}  // namespace

TEST(FovKick, WidensSmoothlyOverItsTimeAndComesBack) {
  engine::testing::World w;
  auto* go = w.create("Camera");
  auto* cam = go->addComponent<engine::Camera>();
  cam->fieldOfView = 60.0f;
  auto* runner = go->addComponent<Runner>();
  engine::FovKick kick;
  kick.FOVIncrease = 4.0f;
  kick.TimeToIncrease = 0.5f;
  kick.TimeToDecrease = 0.5f;
  kick.setup(cam);
  runner->startRoutine(kick.kickUp());
  float last = cam->fieldOfView;
  float biggestStep = 0.0f;
  // The steps must outlast the 0.5 s rise, since the exact 64 (60 + 4) is expected right after the
  // loop.
  for (int i = 0; i < 40; ++i) {
    w.step();
    EXPECT_GE(cam->fieldOfView, last - 1e-4f);
    biggestStep = std::max(biggestStep, cam->fieldOfView - last);
    last = cam->fieldOfView;
  }
  EXPECT_FLOAT_EQ(cam->fieldOfView, 64.0f);
  EXPECT_LT(biggestStep, 0.4f) << "no jump: the kick eases in";
  runner->startRoutine(kick.kickDown());
  w.stepSeconds(0.7f);
  EXPECT_FLOAT_EQ(cam->fieldOfView, 60.0f);
}

TEST(FovKick, AKickInterruptedHalfwayGoesBackFromWhereItWas) {
  engine::testing::World w;
  auto* go = w.create("Camera");
  auto* cam = go->addComponent<engine::Camera>();
  auto* runner = go->addComponent<Runner>();
  engine::FovKick kick;
  kick.setup(cam);  // 60 degrees, +3 over 1 s
  runner->startRoutine(kick.kickUp());
  w.stepSeconds(0.5f);
  float mid = cam->fieldOfView;
  EXPECT_GT(mid, 60.5f);
  EXPECT_LT(mid, 62.5f);
  // The rising routine has to stop first, or both routines would write the same field of view.
  runner->stopAllRoutines();
  runner->startRoutine(kick.kickDown());
  w.step();
  EXPECT_LE(cam->fieldOfView, mid) << "no snap up to the full kick before coming down";
  w.stepSeconds(1.2f);
  EXPECT_FLOAT_EQ(cam->fieldOfView, 60.0f);
}

TEST(HeadBob, SwaysWithinItsRangesAndStaysPutWhenStill) {
  engine::testing::World w;
  auto* cam = w.create("Camera");
  cam->transform().setLocalPosition({0, 0.7f, 0});
  engine::HeadBob bob;
  bob.setup(&cam->transform(), 4.0f);
  float minY = 1e9f, maxY = -1e9f, minX = 1e9f, maxX = -1e9f;
  for (int i = 0; i < 200; ++i) {
    engine::Vector3 p = bob.doHeadBob(5.0f, 0.02f);
    minY = std::min(minY, p.y), maxY = std::max(maxY, p.y);
    minX = std::min(minX, p.x), maxX = std::max(maxX, p.x);
  }
  EXPECT_LE(maxY, 0.7f + 1e-5f) << "the head dips, it never rises above rest";
  EXPECT_GE(minY, 0.7f - bob.VerticalBobRange - 1e-5f);
  // The sway goes to both sides, so its full width is twice the range.
  EXPECT_NEAR(maxX - minX, 2.0f * bob.HorizontalBobRange, 0.01f);
  // Standing still leaves the camera where the bob has it.
  engine::Vector3 a = bob.doHeadBob(0.0f, 0.02f), b = bob.doHeadBob(0.0f, 0.02f);
  EXPECT_EQ(a, b);
}

TEST(LandingDip, DipsDownThenComesBackToRest) {
  engine::testing::World w;
  auto* runner = w.create("Player")->addComponent<Runner>();
  engine::LandingDip dip;
  dip.BobDuration = 0.2f;
  dip.BobAmount = 0.1f;
  runner->startRoutine(dip.dip());
  float deepest = 0.0f;
  for (int i = 0; i < 30; ++i) {
    w.step();
    // The offset is positive while the head is down, so the maximum is the deepest point.
    deepest = std::max(deepest, dip.offset());
  }
  EXPECT_NEAR(deepest, 0.1f, 0.01f);
  EXPECT_FLOAT_EQ(dip.offset(), 0.0f);
}
