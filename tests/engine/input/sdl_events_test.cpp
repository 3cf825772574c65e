/*
 * Hands hand-built SDL events one at a time to toInputEvent and checks the engine event that comes
 * back, or that nothing comes back when the event has to be dropped. No engine or window takes
 * part: each test sets the event's type and the few members that matter, then calls the function
 * directly. Several tests keep one event and change a single member between calls, so their
 * statements depend on their order.
 */
#include "engine/input/sdl_events.h"

#include <SDL.h>
#include <gtest/gtest.h>

namespace engine {
namespace {

SDL_Event keyEvent(Uint32 type, SDL_Keycode sym, Uint8 repeat = 0) {
  SDL_Event e{};
  e.type = type;
  e.key.keysym.sym = sym;
  e.key.repeat = repeat;
  return e;
}

TEST(SdlEvents, KeysBecomeTheGamesKeysAndRepeatsAreDropped) {
  struct Case {
    SDL_Keycode sym;
    Key key;
  };
  const Case cases[] = {{SDLK_r, Key::R},           {SDLK_a, Key::A},         {SDLK_z, Key::Z},
                        {SDLK_1, Key::Alpha1},      {SDLK_0, Key::Alpha0},    {SDLK_F1, Key::F1},
                        {SDLK_F12, Key::F12},       {SDLK_SPACE, Key::Space}, {SDLK_LSHIFT, Key::LeftShift},
                        {SDLK_ESCAPE, Key::Escape}, {SDLK_UP, Key::UpArrow},  {SDLK_KP_0, Key::Keypad0},
                        {SDLK_KP_9, Key::Keypad9},  {SDLK_RETURN, Key::Enter}};
  for (const Case& c : cases) {
    SCOPED_TRACE(keyName(c.key));
    auto down = toInputEvent(keyEvent(SDL_KEYDOWN, c.sym));
    ASSERT_TRUE(down);
    EXPECT_EQ(down->type, InputEventType::KeyDown);
    EXPECT_EQ(down->key, c.key);
    auto up = toInputEvent(keyEvent(SDL_KEYUP, c.sym));
    ASSERT_TRUE(up);
    EXPECT_EQ(up->type, InputEventType::KeyUp);
  }
  // A held key makes SDL send further key-down events with a nonzero repeat. The loop above
  // accepted the same key with repeat 0, so the flag alone causes the refusal.
  EXPECT_FALSE(toInputEvent(keyEvent(SDL_KEYDOWN, SDLK_r, 1))) << "auto-repeat";
  EXPECT_FALSE(toInputEvent(keyEvent(SDL_KEYDOWN, SDLK_VOLUMEUP))) << "a key the game has no name for";
}

TEST(SdlEvents, MouseMotionIsInWindowPixelsWithMovementTurnedUpright) {
  SDL_Event e{};
  e.type = SDL_MOUSEMOTION;
  e.motion.x = 100;
  e.motion.y = 50;
  e.motion.xrel = 4;
  e.motion.yrel = 6;  // downwards on screen
  auto ev = toInputEvent(e);
  ASSERT_TRUE(ev);
  // The position keeps SDL's downward y, 50 staying 50, while the movement is flipped, yrel 6
  // becoming -6.
  EXPECT_EQ(ev->space, PointSpace::WindowPixels);
  EXPECT_EQ(ev->position, Vector2(100, 50));
  EXPECT_EQ(ev->delta, Vector2(4, -6));

  e.motion.which = SDL_TOUCH_MOUSEID;
  EXPECT_FALSE(toInputEvent(e)) << "SDL's mouse copy of a finger would count twice";
}

TEST(SdlEvents, FingersAreNormalisedAndSdlsFingerCopiesOfTheMouseAreDropped) {
  SDL_Event e{};
  e.type = SDL_FINGERMOTION;
  e.tfinger.touchId = 1;
  e.tfinger.fingerId = 77;
  e.tfinger.x = 0.5f;
  e.tfinger.y = 0.25f;
  auto ev = toInputEvent(e);
  ASSERT_TRUE(ev);
  EXPECT_EQ(ev->type, InputEventType::TouchMove);
  // The device number is SDL's finger id, 77, not the id of the touch device, 1.
  EXPECT_EQ(ev->device, 77);
  EXPECT_EQ(ev->space, PointSpace::Normalized);
  EXPECT_EQ(ev->position, Vector2(0.5f, 0.25f));
  e.tfinger.touchId = SDL_MOUSE_TOUCHID;
  EXPECT_FALSE(toInputEvent(e));
}

TEST(SdlEvents, ControllerSticksPointUpForForwardAndTriggersReadZeroToOne) {
  SDL_Event e{};
  e.type = SDL_CONTROLLERAXISMOTION;
  e.caxis.axis = SDL_CONTROLLER_AXIS_LEFTY;
  // The 16-bit range is lopsided: dividing 32768 by 32767 would give slightly more than 1, yet
  // full tilt has to read 1.
  e.caxis.value = -32768;  // pushed fully forward
  auto ev = toInputEvent(e);
  ASSERT_TRUE(ev);
  EXPECT_EQ(ev->axis, ControllerAxis::LeftY);
  EXPECT_FLOAT_EQ(ev->value, 1.0f);
  e.caxis.axis = SDL_CONTROLLER_AXIS_TRIGGERRIGHT;
  // Triggers keep their sign, unlike the vertical stick axis: 32767 reads as 1.
  e.caxis.value = 32767;
  ev = toInputEvent(e);
  ASSERT_TRUE(ev);
  EXPECT_EQ(ev->axis, ControllerAxis::TriggerRight);
  EXPECT_FLOAT_EQ(ev->value, 1.0f);
}

TEST(SdlEvents, WindowFocusAndQuitBecomeApplicationEvents) {
  SDL_Event e{};
  e.type = SDL_WINDOWEVENT;
  e.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
  EXPECT_EQ(toInputEvent(e)->type, InputEventType::FocusLost);
  e.window.event = SDL_WINDOWEVENT_FOCUS_GAINED;
  EXPECT_EQ(toInputEvent(e)->type, InputEventType::FocusGained);
  e.window.event = SDL_WINDOWEVENT_MOVED;
  EXPECT_FALSE(toInputEvent(e));
  e.type = SDL_QUIT;
  EXPECT_EQ(toInputEvent(e)->type, InputEventType::Quit);
}

}  // namespace
}  // namespace engine
