/*
 * Checks what game code reads from Input, VirtualInput and Application after events have gone
 * through an InputSystem. Nearly every test builds its own InputWorld, queues input, calls step()
 * and then reads the static calls, because queued input becomes visible at the next step. The
 * tests cover key and button edges, several sources bound to one name, axis scaling and easing,
 * focus loss and quitting. The expected axis values depend on the world's default frame of 0.1 s
 * and its 720-pixel screen height.
 */
#include "engine/core/log.h"
#include "engine/input/input.h"
#include "engine/input/input_system.h"
#include "engine/input/virtual_input.h"
#include "input_world.h"

#include <gtest/gtest.h>

#include <functional>

namespace engine {
namespace {

using test::InputWorld;

// The three readings of one key in one frame. Down and up mark changes within that frame, so both
// can be true while held is false.
struct KeyFrame {
  bool held, down, up;
};

// Uses EXPECT rather than ASSERT, so one wrong frame still reports all three flags and lets the
// later frames run. The frame number serves the message alone.
void expectKey(Key k, KeyFrame want, int frame) {
  EXPECT_EQ(Input::getKey(k), want.held) << "held, frame " << frame;
  EXPECT_EQ(Input::getKeyDown(k), want.down) << "down, frame " << frame;
  EXPECT_EQ(Input::getKeyUp(k), want.up) << "up, frame " << frame;
}

TEST(Input, AHeldKeyIsDownInItsFirstFrameOnlyAndUpInTheFrameItIsLetGo) {
  InputWorld w;
  w.input().hold(Key::W);
  w.step();
  expectKey(Key::W, {true, true, false}, 1);
  w.step();
  expectKey(Key::W, {true, false, false}, 2);
  w.step();
  expectKey(Key::W, {true, false, false}, 3);
  w.input().release(Key::W);
  w.step();
  expectKey(Key::W, {false, false, true}, 4);
  w.step();
  expectKey(Key::W, {false, false, false}, 5);
}

TEST(Input, ATapShorterThanAFrameIsStillSeenGoingDownAndUp) {
  InputWorld w;
  w.input().handleEvent(InputEvent::keyDown(Key::R));
  w.input().handleEvent(InputEvent::keyUp(Key::R));
  w.step();
  // The tap is over by the time the frame is read, so held is false while both edges are still
  // reported.
  expectKey(Key::R, {false, true, true}, 1);

  // press() is the scripted tap spread over two frames.
  w.input().press(Key::G);
  w.step();
  // Unlike the raw pair of events above, press() leaves the key held for one whole frame and lets
  // go in the next.
  expectKey(Key::G, {true, true, false}, 2);
  w.step();
  expectKey(Key::G, {false, false, true}, 3);
}

TEST(Input, InputChangesOnlyAtTheStartOfAFrame) {
  InputWorld w;
  w.step();
  w.input().hold(Key::Space);
  EXPECT_FALSE(Input::getKey(Key::Space)) << "queued input is not visible inside the frame";
  w.step();
  EXPECT_TRUE(Input::getKeyDown(Key::Space));
}

TEST(Input, AKeyHeldByKeyboardAndControllerStaysHeldUntilBothLetGo) {
  InputWorld w;
  w.input().hold(Key::Space);
  w.step();
  w.input().controllerButton(ControllerButton::A, true);  // A presses Space
  w.step();
  // No second down edge, since Space was already held by the keyboard.
  expectKey(Key::Space, {true, false, false}, 2);
  w.input().release(Key::Space);
  w.step();
  // The controller still holds Space, so letting go of the keyboard key gives no up edge. That
  // comes with the last source.
  expectKey(Key::Space, {true, false, false}, 3);
  w.input().controllerButton(ControllerButton::A, false);
  w.step();
  expectKey(Key::Space, {false, false, true}, 4);
}

TEST(Input, NamedButtonsFollowEachOfTheirBindings) {
  // The set function presses the source when given true and lets go when given false, which lets
  // one loop drive keys, mouse buttons, triggers and controller buttons alike.
  struct Case {
    const char* button;
    const char* source;
    std::function<void(InputSystem&, bool)> set;
  };
  // The triggers are analog: the left one must count as pressed at 0.9 and as released at 0.1,
  // without reaching either end.
  const Case cases[] = {
      {"Fire1", "left mouse",
       [](InputSystem& s, bool d) {
         d ? s.holdMouse(MouseButton::Left) : s.releaseMouse(MouseButton::Left);
       }},
      {"Fire1", "left control",
       [](InputSystem& s, bool d) { d ? s.hold(Key::LeftControl) : s.release(Key::LeftControl); }},
      {"Fire1", "right trigger",
       [](InputSystem& s, bool d) { s.controllerAxis(ControllerAxis::TriggerRight, d ? 1.0f : 0.0f); }},
      {"Fire2", "right mouse",
       [](InputSystem& s, bool d) {
         d ? s.holdMouse(MouseButton::Right) : s.releaseMouse(MouseButton::Right);
       }},
      {"Fire2", "left trigger",
       [](InputSystem& s, bool d) { s.controllerAxis(ControllerAxis::TriggerLeft, d ? 0.9f : 0.1f); }},
      {"Fire3", "middle mouse",
       [](InputSystem& s, bool d) {
         d ? s.holdMouse(MouseButton::Middle) : s.releaseMouse(MouseButton::Middle);
       }},
      {"Jump", "space", [](InputSystem& s, bool d) { d ? s.hold(Key::Space) : s.release(Key::Space); }},
      {"Jump", "controller A", [](InputSystem& s, bool d) { s.controllerButton(ControllerButton::A, d); }},
      {"Submit", "enter", [](InputSystem& s, bool d) { d ? s.hold(Key::Enter) : s.release(Key::Enter); }},
      {"Cancel", "escape", [](InputSystem& s, bool d) { d ? s.hold(Key::Escape) : s.release(Key::Escape); }},
      {"Cancel", "controller B", [](InputSystem& s, bool d) { s.controllerButton(ControllerButton::B, d); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.button) + " from " + c.source);
    // A new world for each case, so that nothing held by one binding carries over into the next.
    InputWorld w;
    c.set(w.input(), true);
    w.step();
    EXPECT_TRUE(Input::getButton(c.button));
    EXPECT_TRUE(Input::getButtonDown(c.button));
    w.step();
    EXPECT_TRUE(Input::getButton(c.button));
    EXPECT_FALSE(Input::getButtonDown(c.button));
    c.set(w.input(), false);
    w.step();
    EXPECT_FALSE(Input::getButton(c.button));
    EXPECT_TRUE(Input::getButtonUp(c.button));
  }
}

TEST(Input, ASecondBindingOfAHeldButtonGivesNoSecondPressOrEarlyRelease) {
  InputWorld w;
  w.input().hold(Key::LeftControl);
  w.step();
  w.input().holdMouse(MouseButton::Left);
  w.step();
  // Fire1 is already held through left control, so the mouse button adds no new down edge.
  EXPECT_FALSE(Input::getButtonDown("Fire1"));
  w.input().releaseMouse(MouseButton::Left);
  w.step();
  EXPECT_TRUE(Input::getButton("Fire1"));
  EXPECT_FALSE(Input::getButtonUp("Fire1"));
  // The mouse button itself still reports its release; only the named button, held by the other
  // binding, does not.
  EXPECT_TRUE(Input::getMouseButtonUp(MouseButton::Left));
}

TEST(Input, UnknownNamesReadAsNothingWithOneWarningEach) {
  InputWorld w;
  LogCapture log;
  w.step();
  // Asked twice on purpose: the count of 1 below shows that the warning is given once per name
  // rather than once per call.
  EXPECT_FALSE(Input::getButton("Fire9"));
  EXPECT_FALSE(Input::getButton("Fire9"));
  EXPECT_EQ(Input::getAxis("Sideways"), 0.0f);
  EXPECT_EQ(log.countContaining("\"Fire9\""), 1);
  EXPECT_EQ(log.countContaining("\"Sideways\""), 1);
}

TEST(Input, MouseAxesAreThisFramesMovementScaledAndPositionIsFromTheBottomLeft) {
  InputWorld w;
  w.input().setMousePosition({640, 360});
  w.step();
  // Moves within a frame add up to (15, -20). The axes scale that by 0.1, giving 1.5 and -2.0,
  // while the position moves by whole pixels from (640, 360) to (655, 340).
  w.input().moveMouse(10, -20);
  w.input().moveMouse(5, 0);
  w.step();
  EXPECT_FLOAT_EQ(Input::getAxis("Mouse X"), 1.5f);
  EXPECT_FLOAT_EQ(Input::getAxis("Mouse Y"), -2.0f);
  EXPECT_FLOAT_EQ(Input::getAxisRaw("Mouse X"), 1.5f);
  EXPECT_EQ(Input::mousePosition(), Vector2(655, 340));
  w.step();
  EXPECT_EQ(Input::getAxis("Mouse X"), 0.0f) << "no movement, no axis";

  // Window systems count y from the top; the game reads it from the bottom.
  w.input().handleEvent(InputEvent::mouseMove({100, 20}, {0, 0}, PointSpace::WindowPixels));
  w.step();
  // 20 pixels below the top of a 720-pixel screen is 720 - 20 = 700 from the bottom.
  EXPECT_EQ(Input::mousePosition(), Vector2(100, 700));

  w.input().scroll(2);
  w.step();
  EXPECT_FLOAT_EQ(Input::mouseScrollDelta().y, 2.0f);
  // The wheel axis is scaled by 0.1 as well, while mouseScrollDelta gives the raw 2.
  EXPECT_FLOAT_EQ(Input::getAxis("Mouse ScrollWheel"), 0.2f);
}

TEST(Input, KeyboardAxesEaseInAndOutLikeAThumbstick) {
  InputWorld w;  // frames of 0.1 s, sensitivity and gravity 3 units per second
  w.input().hold(Key::D);
  // Each step adds 3 * 0.1 = 0.3, and the fourth would reach 1.2 but stops at 1. The raw axis
  // jumps to 1 at once.
  const float rising[] = {0.3f, 0.6f, 0.9f, 1.0f, 1.0f};
  for (float want : rising) {
    w.step();
    EXPECT_NEAR(Input::getAxis("Horizontal"), want, 1e-5f);
    EXPECT_EQ(Input::getAxisRaw("Horizontal"), 1.0f);
  }
  w.input().release(Key::D);
  // Gravity takes off the same 0.3 per step; the last one stops at 0 instead of passing below it.
  const float falling[] = {0.7f, 0.4f, 0.1f, 0.0f};
  for (float want : falling) {
    w.step();
    EXPECT_NEAR(Input::getAxis("Horizontal"), want, 1e-5f);
    EXPECT_EQ(Input::getAxisRaw("Horizontal"), 0.0f);
  }
}

TEST(Input, ReversingAnAxisSnapsThroughZero) {
  InputWorld w;
  w.input().hold(Key::UpArrow);
  w.step();
  w.step();
  EXPECT_NEAR(Input::getAxis("Vertical"), 0.6f, 1e-5f);
  w.input().release(Key::UpArrow);
  w.input().hold(Key::S);
  // The axis stood at 0.6. It is first set to zero and then moves 0.3 towards the new key, giving
  // -0.3; without the snap it would still read 0.3.
  w.step();
  EXPECT_NEAR(Input::getAxis("Vertical"), -0.3f, 1e-5f);
}

TEST(Input, OpposingKeysCancelOut) {
  InputWorld w;
  w.input().hold(Key::A);
  w.input().hold(Key::RightArrow);
  w.step();
  EXPECT_EQ(Input::getAxisRaw("Horizontal"), 0.0f);
  EXPECT_EQ(Input::getAxis("Horizontal"), 0.0f);
}

TEST(Input, TheOnScreenJoystickAndTheKeyboardCombineByTheLargerReading) {
  InputWorld w;
  // Larger means larger in size, whatever the sign: -0.5 wins over a keyboard reading of 0.3 and
  // loses to 0.9.
  VirtualInput::setAxis("Horizontal", -0.5f);
  w.step();
  EXPECT_FLOAT_EQ(Input::getAxis("Horizontal"), -0.5f);
  w.input().hold(Key::D);
  w.step();  // keyboard at 0.3
  EXPECT_FLOAT_EQ(Input::getAxis("Horizontal"), -0.5f);
  w.step();
  w.step();  // keyboard at 0.9
  EXPECT_NEAR(Input::getAxis("Horizontal"), 0.9f, 1e-5f);
  EXPECT_FLOAT_EQ(VirtualInput::getAxis("Horizontal"), -0.5f) << "the joystick alone";
}

TEST(Input, ControllerSticksDriveMovementAndLook) {
  InputWorld w;
  w.input().controllerAxis(ControllerAxis::LeftY, 0.1f);  // resting wobble
  w.step();
  // A deflection of 0.1 falls inside the stick's dead zone and reads as exactly 0.
  EXPECT_EQ(Input::getAxis("Vertical"), 0.0f);
  w.input().controllerAxis(ControllerAxis::LeftY, 1.0f);
  w.input().controllerAxis(ControllerAxis::RightX, -1.0f);
  w.step();
  EXPECT_FLOAT_EQ(Input::getAxis("Vertical"), 1.0f) << "sticks are not smoothed";
  // The stick gives a turning rate, so it is multiplied by the 0.1 s frame time to act like mouse
  // movement. Longer frames turn further.
  EXPECT_FLOAT_EQ(Input::getAxis("Mouse X"), -kStickLookRate * 0.1f);

  w.input().controllerButton(ControllerButton::X, true);  // reload
  w.step();
  EXPECT_TRUE(Input::getKeyDown(Key::R));
  // The stick is still at 1 and X is still pressed, so it is the disconnect that has to clear them
  // and give the up edge for R.
  w.input().handleEvent(InputEvent::controllerDevice(false, 0));
  w.step();
  EXPECT_EQ(Input::getAxis("Vertical"), 0.0f) << "a pad pulled out lets everything go";
  EXPECT_TRUE(Input::getKeyUp(Key::R));
}

// Notes each focus callback in order, so that a missing, repeated or unexpected call shows up in
// the final comparison.
class FocusProbe : public Behaviour {
 public:
  std::vector<bool> calls;
  void onApplicationFocus(bool focused) override { calls.push_back(focused); }
};

TEST(Input, LosingFocusLetsGoOfEverythingAndTellsComponents) {
  InputWorld w;
  auto* probe = w.engine().createGameObject("probe")->addComponent<FocusProbe>();
  w.input().hold(Key::LeftShift);
  w.input().holdMouse(MouseButton::Left);
  w.input().touch(3, {900, 100}, TouchPhase::Began);
  VirtualInput::setButtonDown("Fire");
  // Two steps, so that the keys, button and touch are well established and past their first frame
  // before focus goes.
  w.step();
  w.step();
  w.input().focus(false);
  w.step();
  EXPECT_TRUE(Input::getKeyUp(Key::LeftShift));
  EXPECT_FALSE(Input::getKey(Key::LeftShift));
  EXPECT_TRUE(Input::getButtonUp("Fire1"));
  EXPECT_FALSE(VirtualInput::getButton("Fire"));
  // A canceled touch stays in the list for the frame that reports it. ASSERT guards the
  // getTouch(0) that follows.
  ASSERT_EQ(Input::touchCount(), 1);
  EXPECT_EQ(Input::getTouch(0).phase, TouchPhase::Canceled);
  EXPECT_FALSE(Application::isFocused());
  w.input().focus(true);
  w.step();
  EXPECT_TRUE(Application::isFocused());
  // Exactly one call per change: the steps before focus was lost must not have sent one.
  EXPECT_EQ(probe->calls, (std::vector<bool>{false, true}));
}

TEST(Input, AQuitEventAsksTheApplicationToQuit) {
  InputWorld w;
  w.step();
  EXPECT_FALSE(Application::isQuitRequested());
  // The request comes through the event queue like other input and is checked after the next step.
  w.input().handleEvent(InputEvent::of(InputEventType::Quit));
  w.step();
  EXPECT_TRUE(Application::isQuitRequested());
}

// The static calls have to work in an engine with no InputSystem, giving false, 0 and no touches.
TEST(Input, WithoutAnInputSystemEverythingReadsReleased) {
  Engine bare(EngineConfig{.headless = true});
  bare.tick(0.1f);
  EXPECT_FALSE(Input::getKey(Key::W));
  EXPECT_EQ(Input::getAxis("Horizontal"), 0.0f);
  EXPECT_EQ(Input::touchCount(), 0);
  EXPECT_FALSE(VirtualInput::getButton("Fire"));
}

}  // namespace
}  // namespace engine
