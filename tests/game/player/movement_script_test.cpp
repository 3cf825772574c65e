/*
 * Walks a character through its idle, walk, run and crouch states with scripted keys and axis
 * values, checking the current state, the animator flags and the speed actually covered. The
 * states are members of MovementScript, so a state is identified by comparing currentState with a
 * member's address. Input set between steps takes effect in later ones, which is why a few frames
 * are run before each check.
 */
#include "engine/anim/animator.h"
#include "engine/core/game_object.h"
#include "walker_fixture.h"

#include <gtest/gtest.h>

using engine::Key;

TEST(MovementScript, EachStateMovesAtItsOwnSpeedForwardsAndBackwards) {
  struct Case {
    const char* label;
    float vertical;
    bool shift;
    bool crouch;
    float speed;
  } cases[] = {{"walk", 1.0f, false, false, 3.0f},     {"walk back", -1.0f, false, false, 2.0f},
               {"run", 1.0f, true, false, 7.0f},       {"run back", -1.0f, true, false, 5.0f},
               {"crouch", 1.0f, false, true, 2.0f},    {"crouch back", -1.0f, false, true, 1.0f},
               {"half push", 0.3f, false, false, 3.0f}};
  for (const Case& c : cases) {
    WalkerWorld w;
    // Crouch is entered from standing, before the axis is set, and checked at once so that a
    // failed toggle is not mistaken for a wrong speed.
    if (c.crouch) {
      w.input().press(Key::LeftControl);
      w.world.step(2);
      ASSERT_EQ(w.walker().currentState, &w.walker().crouch) << c.label;
    }
    if (c.shift) w.input().hold(Key::LeftShift);
    w.input().setAxis("Vertical", c.vertical);
    // Lets the state change and its new speed settle before the measured second begins.
    w.world.stepSeconds(0.3f);
    EXPECT_NEAR(w.horizontalSpeedOver(1.0f), c.speed, 0.15f) << c.label;
  }
}

TEST(MovementScript, ShiftWhileStandingStaysIdleAndStartingToMoveRunsDirectly) {
  WalkerWorld w;
  MovementScript& m = w.walker();
  w.input().hold(Key::LeftShift);
  w.world.step(10);
  EXPECT_EQ(m.currentState, &m.idle);
  w.input().setAxis("Vertical", 1.0f);
  w.world.step(2);
  EXPECT_EQ(m.currentState, &m.run);
  EXPECT_TRUE(m.playerAnim->getBool("Running"));
  // Walking must be clear as well: a flag left set by a pass through walk would show here.
  EXPECT_FALSE(m.playerAnim->getBool("Walking"));
}

TEST(MovementScript, ReleasingShiftWalksAndStoppingIdlesClearingEachFlag) {
  WalkerWorld w;
  MovementScript& m = w.walker();
  w.input().hold(Key::LeftShift);
  w.input().setAxis("Vertical", 1.0f);
  w.world.step(3);
  ASSERT_EQ(m.currentState, &m.run);
  w.input().release(Key::LeftShift);
  w.world.step(2);
  EXPECT_EQ(m.currentState, &m.walk);
  EXPECT_FALSE(m.playerAnim->getBool("Running"));
  EXPECT_TRUE(m.playerAnim->getBool("Walking"));
  w.input().setAxis("Vertical", 0.0f);
  w.world.step(2);
  EXPECT_EQ(m.currentState, &m.idle);
  EXPECT_FALSE(m.playerAnim->getBool("Walking"));
}

TEST(MovementScript, RunningBackwardsTakesTheBackSpeedFromTheFrameAfterTheChange) {
  WalkerWorld w;
  MovementScript& m = w.walker();
  w.input().hold(Key::LeftShift);
  w.input().setAxis("Vertical", 1.0f);
  w.world.step(5);
  ASSERT_FLOAT_EQ(m.currentSpeed, 7.0f);
  // Shift is still held, so only the direction changes. The second step leaves room for the speed
  // to follow one frame behind the input.
  w.input().setAxis("Vertical", -1.0f);
  w.world.step(2);
  EXPECT_FLOAT_EQ(m.currentSpeed, 5.0f);
}

TEST(MovementScript, ATinyPushInIdleMovesAtTheLastSpeedWithoutLeavingIdle) {
  WalkerWorld w;
  MovementScript& m = w.walker();
  w.input().setAxis("Vertical", 1.0f);
  w.world.step(5);  // walking: speed 3
  w.input().setAxis("Vertical", 0.0f);
  w.world.step(2);
  ASSERT_EQ(m.currentState, &m.idle);
  // Too small to leave idle, unlike the 0.3 push that walks. Idle sets no speed of its own, so the
  // 3 left over from walking still applies.
  w.input().setAxis("Vertical", 0.05f);
  w.world.step(2);
  EXPECT_EQ(m.currentState, &m.idle);
  EXPECT_NEAR(w.horizontalSpeedOver(0.5f), 3.0f, 0.15f);
}

TEST(MovementScript, CrouchTogglesBackToIdleOrWalkByMotion) {
  WalkerWorld w;
  MovementScript& m = w.walker();
  w.input().press(Key::LeftControl);
  w.world.step(2);
  ASSERT_EQ(m.currentState, &m.crouch);
  EXPECT_TRUE(m.playerAnim->getBool("Crouching"));
  w.input().press(Key::LeftControl);
  w.world.step(2);
  EXPECT_EQ(m.currentState, &m.idle);
  EXPECT_FALSE(m.playerAnim->getBool("Crouching"));

  // The second round starts from idle again. Pushing forward while crouched must not end the
  // crouch; it only decides that the next key press leads to walk instead of idle.
  w.input().press(Key::LeftControl);
  w.world.step(2);
  w.input().setAxis("Vertical", 1.0f);
  w.world.step(3);
  ASSERT_EQ(m.currentState, &m.crouch);
  w.input().press(Key::LeftControl);
  w.world.step(2);
  EXPECT_EQ(m.currentState, &m.walk);
}

TEST(MovementScript, LandingFromAFallHoldsTheVerticalSpeedAtMinusTwo) {
  WalkerWorld w;
  MovementScript& m = w.walker();
  w.world.find("Walker")->transform().setPosition({0, 3, 0});
  w.world.step(5);
  // Confirms that the character is really falling before the wait for the landing speed starts.
  ASSERT_LT(m.velocity.y, -0.5f);
  // The probe reaches a little below the feet, so the fall speed snaps to -2 just before the
  // capsule touches down, and that speed then keeps it pressed to the floor.
  ASSERT_TRUE(w.world.stepUntil([&] { return m.velocity.y == -2.0f; }, 3.0f));
  // Being this low after a drop from 3 shows that the -2 came from the floor probe and not from a
  // fall speed that happened to pass that value.
  EXPECT_LT(w.position().y, 0.4f);
  w.world.stepSeconds(0.5f);
  // Half a second of further gravity must not build up while grounded.
  EXPECT_FLOAT_EQ(m.velocity.y, -2.0f);
  EXPECT_NEAR(w.position().y, 0.0f, 0.12f);
}
