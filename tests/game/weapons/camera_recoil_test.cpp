// CameraRecoil: kicks stack, decay back to level, and the follow runs on the fixed step.
#include "weapons_fixture.h"

#include "engine/core/random.h"
#include "game/weapons/camera_recoil.h"

#include <gtest/gtest.h>

using namespace engine;
using namespace weapons_test;

namespace {

CameraRecoil& makeRecoil(WeaponsWorld& w, float returnSpeed, float snappiness) {
  auto* r = w.world().create("Pivot")->addComponent<CameraRecoil>();
  r->recoilX = -2.0f;
  r->recoilY = 1.0f;
  r->recoilZ = 0.5f;
  r->snappiness = snappiness;
  r->returnSpeed = returnSpeed;
  return *r;
}

}  // namespace

TEST(CameraRecoil, EachKickAddsXAndDrawsYThenZWithinTheirLimits) {
  WeaponsWorld w;
  CameraRecoil& r = makeRecoil(w, 0.0f, 0.0f);
  Random::seed(9);
  const float y1 = Random::range(-1.0f, 1.0f), z1 = Random::range(-0.5f, 0.5f);
  const float y2 = Random::range(-1.0f, 1.0f), z2 = Random::range(-0.5f, 0.5f);
  Random::seed(9);
  r.RecoilFire();
  r.RecoilFire();
  EXPECT_FLOAT_EQ(r.targetRotation.x, -4.0f);
  EXPECT_FLOAT_EQ(r.targetRotation.y, y1 + y2);
  EXPECT_FLOAT_EQ(r.targetRotation.z, z1 + z2);
}

TEST(CameraRecoil, TwoQuickKicksSettleBackToLevel) {
  WeaponsWorld w;
  CameraRecoil& r = makeRecoil(w, 6.0f, 8.0f);
  w.step();
  r.RecoilFire();
  w.step();
  r.RecoilFire();
  w.step();
  EXPECT_LT(r.currentRotation.x, 0.0f) << "the view is kicked up";
  w.stepSeconds(5.0f);
  EXPECT_NEAR(r.targetRotation.magnitude(), 0.0f, 1e-4f);
  EXPECT_NEAR(r.currentRotation.magnitude(), 0.0f, 1e-3f);
  EXPECT_NEAR(Quaternion::angle(r.transform().localRotation(), Quaternion::identity()), 0.0f, 1e-2f);
}

TEST(CameraRecoil, TheTargetDecaysByReturnSpeedTimesTheFrameAndSnapsAtOne) {
  struct Case {
    float returnSpeed;
    float remaining;  // share of the target left after one 1/60 s frame
  };
  const Case cases[] = {{6.0f, 0.9f}, {60.0f, 0.0f}, {600.0f, 0.0f}};
  for (const Case& c : cases) {
    WeaponsWorld w;
    CameraRecoil& r = makeRecoil(w, c.returnSpeed, 0.0f);
    w.step();
    r.targetRotation = {-4.0f, 1.0f, 0.5f};
    w.step();
    EXPECT_NEAR(r.targetRotation.x, -4.0f * c.remaining, 1e-5f);
    EXPECT_NEAR(r.targetRotation.y, 1.0f * c.remaining, 1e-5f);
  }
}

TEST(CameraRecoil, TheViewFollowsOnTheFixedStepWhateverTheFrameTime) {
  // With the target held still, one frame moves the applied rotation by the same share at 30
  // and at 120 frames per second: the follow factor is snappiness × the physics step.
  Vector3 after[2];
  const float frameTimes[2] = {1.0f / 30.0f, 1.0f / 120.0f};
  for (int i = 0; i < 2; ++i) {
    WeaponsWorld w({.fixedDeltaTime = frameTimes[i]});
    CameraRecoil& r = makeRecoil(w, 0.0f, 10.0f);
    w.step();
    r.targetRotation = {-6.0f, 0.0f, 0.0f};
    w.step();
    after[i] = r.currentRotation;
    EXPECT_NEAR(Quaternion::angle(r.transform().localRotation(), Quaternion::euler(r.currentRotation)), 0.0f,
                1e-3f);
  }
  EXPECT_NEAR(after[0].x, after[1].x, 1e-5f);
  EXPECT_NEAR(after[0].x, Vector3::slerp(Vector3::zero(), {-6.0f, 0, 0}, 10.0f * 0.02f).x, 1e-5f);
}
