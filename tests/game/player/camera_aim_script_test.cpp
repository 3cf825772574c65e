/*
 * Drives the aiming camera of the walker through simulated mouse and keyboard input and checks
 * where the view, the follow point and the aim point end up. Each test builds its own WalkerWorld,
 * queues input and then steps the world, since input takes effect only in a step. Angles, states
 * and the target field of view are read straight after stepping, while the follow point and the
 * aim point move gradually and get up to a second to settle.
 */
#include "engine/anim/animator.h"
#include "engine/core/game_object.h"
#include "walker_fixture.h"

#include <gtest/gtest.h>

using engine::Key;
using engine::MouseButton;

TEST(CameraAimScript, PitchStopsAtItsLimitsAndYawDoesNot) {
  WalkerWorld w;
  CameraAimScript& aim = w.aim();
  // Twenty large moves overshoot the limit, so the exact comparison shows a clamp. The way back
  // gets forty, as it has to cross the whole range from one limit to the other.
  for (int i = 0; i < 20; ++i) {
    w.input().moveMouse(0, 500);
    w.world.step();
  }
  EXPECT_FLOAT_EQ(aim.yAxis, CameraAimScript::kMaxPitch);
  EXPECT_NEAR(w.world.find("Walker/Follow")->transform().localEulerAngles().x, 40.0f, 0.01f);
  for (int i = 0; i < 40; ++i) {
    w.input().moveMouse(0, -500);
    w.world.step();
  }
  EXPECT_FLOAT_EQ(aim.yAxis, CameraAimScript::kMinPitch);
  const float before = aim.xAxis;
  for (int i = 0; i < 20; ++i) {
    w.input().moveMouse(300, 0);
    w.world.step();
  }
  // More than 360 also means the stored yaw is not wrapped: it keeps adding up past a full turn.
  EXPECT_GT(aim.xAxis - before, 360.0f) << "yaw is not limited";
}

TEST(CameraAimScript, LeftAltSwapsTheShoulderAndASecondPressReturns) {
  WalkerWorld w;
  engine::Transform& follow = w.world.find("Walker/Follow")->transform();
  w.input().press(Key::LeftAlt);
  // The offset eases across from 0.5 to -0.5, so it is read after a second and with a tolerance.
  w.world.stepSeconds(1.0f);
  EXPECT_NEAR(follow.localPosition().x, -0.5f, 0.01f);
  w.input().press(Key::LeftAlt);
  w.world.stepSeconds(1.0f);
  EXPECT_NEAR(follow.localPosition().x, 0.5f, 0.01f);
}

TEST(CameraAimScript, CrouchingLowersTheFollowPointAndStandingRaisesItBack) {
  WalkerWorld w;
  engine::Transform& follow = w.world.find("Walker/Follow")->transform();
  // Crouching is a toggle: the same key pressed again brings the height from 1.6 back to 1.7.
  w.input().press(Key::LeftControl);
  w.world.stepSeconds(1.0f);
  EXPECT_NEAR(follow.localPosition().y, 1.6f, 0.01f);
  w.input().press(Key::LeftControl);
  w.world.stepSeconds(1.0f);
  EXPECT_NEAR(follow.localPosition().y, 1.7f, 0.01f);
}

TEST(CameraAimScript, TheRightButtonAimsWhileHeldAndTheAimPointFollowsTheScreenCentre) {
  WalkerWorld w;
  CameraAimScript& aim = w.aim();
  // The states are members of the script and currentState points at the active one, so comparing
  // addresses tells which it is.
  EXPECT_EQ(aim.currentState, &aim.hip);
  w.input().holdMouse(MouseButton::Right);
  w.world.step();
  EXPECT_EQ(aim.currentState, &aim.Aim);
  EXPECT_TRUE(aim.shootAnim->getBool("Aiming"));
  // currentFOV is the value chosen by the state and changes in the same frame as the button.
  EXPECT_FLOAT_EQ(aim.currentFOV, 20.0f);
  w.input().releaseMouse(MouseButton::Right);
  w.world.step();
  EXPECT_EQ(aim.currentState, &aim.hip);
  EXPECT_FALSE(aim.shootAnim->getBool("Aiming"));
  EXPECT_FLOAT_EQ(aim.currentFOV, 60.0f);

  // The wall straight ahead at z 29.5 is in the aim mask: the point settles on it.
  w.world.stepSeconds(1.0f);
  EXPECT_NEAR(w.world.find("AimPoint")->transform().position().z, 29.5f, 0.05f);
  // Looking up into the sky finds nothing: the point stays.
  for (int i = 0; i < 10; ++i) {
    w.input().moveMouse(0, -500);
    w.world.step();
  }
  // Taken after the view has turned upwards. The half metre of slack allows for the rest of the
  // easing towards the last point that was hit.
  const engine::Vector3 before = w.world.find("AimPoint")->transform().position();
  w.world.stepSeconds(0.5f);
  const engine::Vector3 after = w.world.find("AimPoint")->transform().position();
  EXPECT_LT(engine::Vector3::distance(before, after), 0.5f);
}
