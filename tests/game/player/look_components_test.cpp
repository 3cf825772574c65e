/*
 * Feeds scripted touches and game time to four look components and checks the angles and fields
 * that result. LookWorld serves the two components that sit on the rig they turn; the other two
 * tests build their own worlds because their scenes have a different shape. Input is set first,
 * then the world is stepped, then the result is read, so a touch without a following step has no
 * visible effect.
 */
#include "game/player/look_components.h"
#include "engine/core/time.h"
#include "engine/storage/prefs.h"
#include "player_fixture.h"

#include <gtest/gtest.h>

using engine::TouchPhase;
using engine::Vector2;

namespace {

// The component's JSON is pasted into the rig's list as it stands, so it must be one complete
// object. The child has no id of its own and is referred to by path, as "rig/Pivot".
std::string rigScene(const std::string& component) {
  return R"({"objects": [{"id": "rig", "name": "Rig", "components": [)" + component +
         R"(], "children": [{"name": "Pivot"}]}]})";
}

struct LookWorld {
  engine::testing::World world;
  explicit LookWorld(const std::string& component) {
    engine::testing::World::registerTypes(&registerGameTypes);
    world.loadSceneJson(rigScene(component));
  }
  engine::InputSystem& input() { return *world.engine().system<engine::InputSystem>(); }
  engine::Transform& rig() { return world.find("Rig")->transform(); }
  engine::Transform& pivot() { return *rig().find("Pivot"); }
  // Folds the Euler angle into -180..180 so that tests can compare signs: 350 degrees becomes -10.
  float yaw() {
    float y = rig().eulerAngles().y;
    return y > 180.0f ? y - 360.0f : y;
  }
  // Landing and moving take a frame each, so the component sees the landing point before the
  // delta. No Ended is sent: the finger stays down after the call, which the tests with several
  // fingers rely on.
  void drag(int finger, Vector2 from, Vector2 delta) {
    input().touch(finger, from, TouchPhase::Began);
    world.step();
    input().touch(finger, from + delta, TouchPhase::Moved);
    world.step();
  }
};

}  // namespace

TEST(Mobile_TouchInput, OnlyTheFirstRightHalfFingerLooksAndItKeepsEasingWhenStill) {
  LookWorld w(R"({"type": "Mobile_TouchInput", "cameraTransform": {"ref": "rig/Pivot"}, "smoothing": 31})");
  w.world.step();
  auto* look = w.world.find("Rig")->getComponent<Mobile_TouchInput>();
  EXPECT_FLOAT_EQ(look->halfScreenWidth, 640.0f);
  w.drag(0, {200, 300}, {50, 0});  // left half: the joystick finger
  EXPECT_EQ(look->leftFingerId, 0);
  EXPECT_FLOAT_EQ(w.yaw(), 0.0f);
  w.drag(1, {900, 300}, {30, 0});
  EXPECT_EQ(look->rightFingerId, 1);
  EXPECT_GT(w.yaw(), 0.0f);
  // A still finger stops the raw input but the smoothed look keeps easing the view.
  float before = w.yaw();
  // The position is where the drag left the finger, 900 + 30, so the raw delta is zero.
  w.input().touch(1, {930, 300}, TouchPhase::Stationary);
  w.world.step();
  EXPECT_EQ(look->lookInput, Vector2::zero());
  EXPECT_GT(w.yaw(), before);
  // A second right-half finger is ignored while the first is down.
  w.drag(2, {1000, 300}, {0, 60});
  EXPECT_EQ(look->rightFingerId, 1);
}

TEST(Mobile_TouchInput, ReadsTheStoredCameraSensitivityOnlyWhenPresent) {
  {
    LookWorld w(R"({"type": "Mobile_TouchInput", "cameraTransform": {"ref": "rig/Pivot"}})");
    w.world.step();
    EXPECT_FLOAT_EQ(w.world.find("Rig")->getComponent<Mobile_TouchInput>()->cameraSensitivity, 13.0f);
  }
  LookWorld w(R"({"type": "Mobile_TouchInput", "cameraTransform": {"ref": "rig/Pivot"}})");
  // Stored after the scene is loaded but before the first step, so the value is picked up no
  // earlier than that step.
  engine::Prefs::setFloat("CameraSensitivity", 7.5f);
  w.world.step();
  EXPECT_FLOAT_EQ(w.world.find("Rig")->getComponent<Mobile_TouchInput>()->cameraSensitivity, 7.5f);
}

TEST(Touch_Input, TheFirstTouchTurnsTheViewWithinThePitchLimits) {
  LookWorld w(R"({"type": "Touch_Input", "cameraTransform": {"ref": "rig/Pivot"}, "lookSensitivity": 2})");
  w.world.step();
  w.drag(0, {100, 100}, {60, 0});  // no screen-half rule
  // 60 pixels times sensitivity 2 times a frame of 1/60 s gives 2 degrees.
  EXPECT_NEAR(w.yaw(), 60.0f * 2.0f / 60.0f, 1e-3f);
  w.input().touch(0, {160, 100}, TouchPhase::Moved);
  // Each frame moves the finger another 2000 pixels up, far more in total than the pitch range, so
  // only a clamp can leave exactly -90.
  for (int i = 0; i < 30; ++i) {
    w.input().touch(0, {160, 100.0f + 2000.0f * static_cast<float>(i + 1)}, TouchPhase::Moved);
    w.world.step();
  }
  EXPECT_FLOAT_EQ(w.world.find("Rig")->getComponent<Touch_Input>()->xRotation, -90.0f);
}

TEST(TouchMovement, TheFartherFromTheLandingPointTheFasterTheTurnWithNoLimit) {
  engine::testing::World::registerTypes(&registerGameTypes);
  engine::testing::World world;
  world.loadSceneJson(R"({"objects": [{"id": "cam", "name": "Cam"},
      {"name": "Look", "components": [{"type": "TouchMovement", "cam": {"ref": "cam"}}]}]})");
  auto& input = *world.engine().system<engine::InputSystem>();
  world.step();
  input.touch(0, {500, 300}, TouchPhase::Began);
  world.step();
  float half = 0.0f, last = 0.0f;
  for (int i = 1; i <= 20; ++i) {
    input.touch(0, {500.0f + 20.0f * static_cast<float>(i), 300}, TouchPhase::Moved);
    world.step();
    float y = world.find("Cam")->transform().eulerAngles().y;
    last = y > 180.0f ? y - 360.0f : y;
    if (i == 10) half = last;
  }
  // The yaw follows rotY -= (landing x - x) * dt * upSpeed * direc, which with direc -1 turns
  // the view towards negative yaw for a finger right of its landing point.
  EXPECT_LT(last, 0.0f);
  // With a rate proportional to the offset, the first ten frames add 1+...+10 = 55 units and the
  // next ten 11+...+20 = 155. Both are negative, hence the "less than".
  EXPECT_LT(last - half, half) << "the turn rate grows with the distance from the landing point";
}

TEST(CameraRotator, TurnsAtAConstantRateInGameTime) {
  engine::testing::World::registerTypes(&registerGameTypes);
  engine::testing::World world;
  world.loadSceneJson(
      R"({"objects": [{"name": "Turntable", "components": [{"type": "CameraRotator", "speed": 30}]}]})");
  world.stepSeconds(1.0f);
  // The tolerance of 0.6 is just over one frame's turn, 30 / 60 = 0.5 degrees.
  EXPECT_NEAR(world.find("Turntable")->transform().eulerAngles().y, 30.0f, 0.6f);
  engine::Time::setTimeScale(0.0f);
  world.stepSeconds(1.0f);
  EXPECT_NEAR(world.find("Turntable")->transform().eulerAngles().y, 30.0f, 0.6f);
}
