/*
 * Feeds fingers, device touch events and the mouse into the input system of a headless engine and
 * reads the result as the game does, through the static Input calls. Each test feeds input, steps
 * the engine and only then looks, because touches are reported per frame. A step lasts 0.1 s by
 * default, which is what the expected times and the double-tap timing rest on.
 */
#include "engine/input/input.h"
#include "input_world.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

using test::InputWorld;

TEST(Touch, AFingerGoesThroughItsPhasesWithDeltasMeasuredPerFrame) {
  InputWorld w;
  struct Frame {
    std::optional<TouchPhase> action;  // what the finger does before the frame
    Vector2 position;
    TouchPhase phase;  // what the frame reports
    Vector2 delta;
    float deltaTime;
  };
  // Deltas run from the previous frame's position: (700, 100) to (710, 95) gives (10, -5). The
  // time runs from the touch's last change, not from the last frame, so two resting frames read
  // 0.1 and 0.2 and the lift after them 0.3. The lift may also move the finger, here by 5 pixels.
  const Frame frames[] = {
      {TouchPhase::Began, {700, 100}, TouchPhase::Began, {0, 0}, 0.0f},
      {TouchPhase::Moved, {710, 95}, TouchPhase::Moved, {10, -5}, 0.1f},
      {TouchPhase::Moved, {730, 95}, TouchPhase::Moved, {20, 0}, 0.1f},
      {std::nullopt, {730, 95}, TouchPhase::Stationary, {0, 0}, 0.1f},
      {std::nullopt, {730, 95}, TouchPhase::Stationary, {0, 0}, 0.2f},
      {TouchPhase::Ended, {735, 95}, TouchPhase::Ended, {5, 0}, 0.3f},
  };
  int n = 0;
  for (const Frame& f : frames) {
    SCOPED_TRACE("frame " + std::to_string(++n));
    if (f.action) w.input().touch(0, f.position, *f.action);
    w.step();
    ASSERT_EQ(Input::touchCount(), 1);
    Touch t = Input::getTouch(0);
    EXPECT_EQ(t.fingerId, 0);
    EXPECT_EQ(t.phase, f.phase) << touchPhaseName(t.phase);
    EXPECT_EQ(t.position, f.position);
    EXPECT_EQ(t.deltaPosition, f.delta);
    EXPECT_NEAR(t.deltaTime, f.deltaTime, 1e-5f);
  }
  w.step();
  EXPECT_EQ(Input::touchCount(), 0) << "an ended touch is reported once";
}

TEST(Touch, ATapWithinOneFrameIsSeenBeganThenEnded) {
  InputWorld w;
  w.input().touch(0, {100, 100}, TouchPhase::Began);
  // Both calls come before the first step, but a frame reports one phase per finger, so the end is
  // held back for the second step and the touch is gone after the third.
  w.input().touch(0, {100, 100}, TouchPhase::Ended);
  w.step();
  ASSERT_EQ(Input::touchCount(), 1);
  EXPECT_EQ(Input::getTouch(0).phase, TouchPhase::Began);
  w.step();
  ASSERT_EQ(Input::touchCount(), 1);
  EXPECT_EQ(Input::getTouch(0).phase, TouchPhase::Ended);
  w.step();
  EXPECT_EQ(Input::touchCount(), 0);
}

TEST(Touch, FingersGetTheLowestFreeIdAndKeepTheOrderTheyLandedIn) {
  InputWorld w;
  // Devices number fingers as they like; the game sees small ids.
  w.input().handleEvent(InputEvent::touch(InputEventType::TouchDown, 9001, {100, 100}));
  w.step();
  w.input().handleEvent(InputEvent::touch(InputEventType::TouchDown, 42, {900, 100}));
  w.step();
  ASSERT_EQ(Input::touchCount(), 2);
  EXPECT_EQ(Input::getTouch(0).fingerId, 0);
  EXPECT_EQ(Input::getTouch(1).fingerId, 1);

  w.input().handleEvent(InputEvent::touch(InputEventType::TouchUp, 9001, {100, 100}));
  // The first step reports the lifted finger as Ended, the second clears it, so its id is free
  // before device finger 7 lands.
  w.step();
  w.step();
  w.input().handleEvent(InputEvent::touch(InputEventType::TouchDown, 7, {500, 500}));
  w.step();
  ASSERT_EQ(Input::touchCount(), 2);
  // The order follows landing, not id: device finger 42 keeps id 1 and moves up to index 0, and
  // the newcomer comes after it with id 0.
  EXPECT_EQ(Input::getTouch(0).fingerId, 1);
  EXPECT_EQ(Input::getTouch(1).fingerId, 0) << "id 0 was free again";
  EXPECT_EQ(Input::getTouch(1).phase, TouchPhase::Began);
}

TEST(Touch, NormalisedDevicePositionsBecomePixelsFromTheBottomLeft) {
  InputWorld w;  // 1280×720
  w.input().handleEvent(
      InputEvent::touch(InputEventType::TouchDown, 1, {0.25f, 0.25f}, PointSpace::Normalized));
  w.step();
  ASSERT_EQ(Input::touchCount(), 1);
  // Normalised y counts down from the top: x is 0.25 × 1280 = 320 and y is (1 - 0.25) × 720 = 540.
  EXPECT_EQ(Input::getTouch(0).position, Vector2(320, 540));
}

TEST(Touch, AQuickSecondTapNearTheFirstCountsAsADoubleTap) {
  InputWorld w;
  w.input().touch(0, {400, 400}, TouchPhase::Began);
  w.step();
  w.input().touch(0, {400, 400}, TouchPhase::Ended);
  w.step();
  // This lands 0.2 s after the first landing and about 11 pixels away from it.
  w.input().touch(0, {410, 405}, TouchPhase::Began);
  w.step();
  EXPECT_EQ(Input::getTouch(0).tapCount, 2);
  w.input().touch(0, {410, 405}, TouchPhase::Ended);
  w.step();
  for (int i = 0; i < 10; ++i) w.step();  // a second later
  // The finger lands on the same spot as before, so distance is not what brings the count back to
  // 1.
  w.input().touch(0, {410, 405}, TouchPhase::Began);
  w.step();
  EXPECT_EQ(Input::getTouch(0).tapCount, 1);
}

TEST(Touch, InMobileModeTheLeftMouseButtonIsFingerZero) {
  InputWorld w(test::inputConfig(true));
  w.input().setMousePosition({800, 300});
  w.input().holdMouse(MouseButton::Left);
  w.step();
  ASSERT_EQ(Input::touchCount(), 1);
  EXPECT_EQ(Input::getTouch(0).fingerId, 0);
  EXPECT_EQ(Input::getTouch(0).phase, TouchPhase::Began);
  EXPECT_EQ(Input::getTouch(0).position, Vector2(800, 300));
  w.input().moveMouse(12, 4);
  w.step();
  EXPECT_EQ(Input::getTouch(0).phase, TouchPhase::Moved);
  // moveMouse takes a relative movement, and the touch reports it unchanged as its delta.
  EXPECT_EQ(Input::getTouch(0).deltaPosition, Vector2(12, 4));
  w.input().releaseMouse(MouseButton::Left);
  w.step();
  EXPECT_EQ(Input::getTouch(0).phase, TouchPhase::Ended);
  w.input().moveMouse(50, 0);  // hovering makes no touch
  w.step();
  w.step();
  EXPECT_EQ(Input::touchCount(), 0);
}

TEST(Touch, OnDesktopTheMouseMakesNoTouches) {
  InputWorld w;
  w.input().holdMouse(MouseButton::Left);
  w.step();
  EXPECT_EQ(Input::touchCount(), 0);
  EXPECT_TRUE(Input::getMouseButtonDown(MouseButton::Left));
}

}  // namespace
}  // namespace engine
