/*
 * Translates SDL events one at a time: toInputEvent switches on the event type, maps SDL's codes
 * to engine enums through the small lookup functions, and builds an InputEvent. Whatever has no
 * engine counterpart comes back as an empty optional. The translation keeps no state of its own,
 * but controller hot-plug events have a side effect, since they open and close SDL's controller
 * handles. Directions are turned to the engine's convention here, while positions go out tagged
 * with the space they are in.
 */
#include "engine/input/sdl_events.h"

#include <SDL.h>

#include <algorithm>

namespace engine {
namespace {

// SDL numbers the middle button before the right one, while MouseButton has Right before Middle,
// so a cast would mix them up. Extra side buttons give nothing.
std::optional<MouseButton> mouseButtonFromSdl(Uint8 button) {
  switch (button) {
    case SDL_BUTTON_LEFT:
      return MouseButton::Left;
    case SDL_BUTTON_RIGHT:
      return MouseButton::Right;
    case SDL_BUTTON_MIDDLE:
      return MouseButton::Middle;
    default:
      return std::nullopt;
  }
}

// An axis without a ControllerAxis value gives nothing, and toInputEvent then drops the event.
std::optional<ControllerAxis> axisFromSdl(Uint8 axis) {
  switch (axis) {
    case SDL_CONTROLLER_AXIS_LEFTX:
      return ControllerAxis::LeftX;
    case SDL_CONTROLLER_AXIS_LEFTY:
      return ControllerAxis::LeftY;
    case SDL_CONTROLLER_AXIS_RIGHTX:
      return ControllerAxis::RightX;
    case SDL_CONTROLLER_AXIS_RIGHTY:
      return ControllerAxis::RightY;
    case SDL_CONTROLLER_AXIS_TRIGGERLEFT:
      return ControllerAxis::TriggerLeft;
    case SDL_CONTROLLER_AXIS_TRIGGERRIGHT:
      return ControllerAxis::TriggerRight;
    default:
      return std::nullopt;
  }
}

// The face buttons follow SDL's A/B/X/Y naming, which goes by position on an Xbox-style pad unless
// SDL is set to use printed labels. Buttons outside this list, such as paddles, give nothing.
std::optional<ControllerButton> buttonFromSdl(Uint8 button) {
  switch (button) {
    case SDL_CONTROLLER_BUTTON_A:
      return ControllerButton::A;
    case SDL_CONTROLLER_BUTTON_B:
      return ControllerButton::B;
    case SDL_CONTROLLER_BUTTON_X:
      return ControllerButton::X;
    case SDL_CONTROLLER_BUTTON_Y:
      return ControllerButton::Y;
    case SDL_CONTROLLER_BUTTON_BACK:
      return ControllerButton::Back;
    case SDL_CONTROLLER_BUTTON_GUIDE:
      return ControllerButton::Guide;
    case SDL_CONTROLLER_BUTTON_START:
      return ControllerButton::Start;
    case SDL_CONTROLLER_BUTTON_LEFTSTICK:
      return ControllerButton::LeftStick;
    case SDL_CONTROLLER_BUTTON_RIGHTSTICK:
      return ControllerButton::RightStick;
    case SDL_CONTROLLER_BUTTON_LEFTSHOULDER:
      return ControllerButton::LeftShoulder;
    case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER:
      return ControllerButton::RightShoulder;
    case SDL_CONTROLLER_BUTTON_DPAD_UP:
      return ControllerButton::DPadUp;
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
      return ControllerButton::DPadDown;
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
      return ControllerButton::DPadLeft;
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
      return ControllerButton::DPadRight;
    default:
      return std::nullopt;
  }
}

}  // namespace

// The range checks rely on runs of consecutive values on both sides: SDL's codes and the Key enum.
// SDLK_r is 17 after SDLK_a, so it becomes Key::A + 17 = 18, which is Key::R. Inserting a value
// inside the A..Z, Alpha0..Alpha9, Keypad1..Keypad9 or F1..F12 runs of Key would shift the
// results.
Key keyFromSdlKeycode(int keycode) {
  if (keycode >= SDLK_a && keycode <= SDLK_z)
    return static_cast<Key>(static_cast<int>(Key::A) + (keycode - SDLK_a));
  if (keycode >= SDLK_0 && keycode <= SDLK_9)
    return static_cast<Key>(static_cast<int>(Key::Alpha0) + (keycode - SDLK_0));
  if (keycode >= SDLK_F1 && keycode <= SDLK_F12)
    return static_cast<Key>(static_cast<int>(Key::F1) + (keycode - SDLK_F1));
  // SDL places keypad 0 after keypad 9, while Key has Keypad0 before Keypad1, so the run starts at
  // 1 and 0 is handled in the switch.
  if (keycode >= SDLK_KP_1 && keycode <= SDLK_KP_9)
    return static_cast<Key>(static_cast<int>(Key::Keypad1) + (keycode - SDLK_KP_1));
  switch (keycode) {
    case SDLK_KP_0:
      return Key::Keypad0;
    case SDLK_KP_ENTER:
      return Key::KeypadEnter;
    case SDLK_KP_PLUS:
      return Key::KeypadPlus;
    case SDLK_KP_MINUS:
      return Key::KeypadMinus;
    case SDLK_SPACE:
      return Key::Space;
    case SDLK_RETURN:
      return Key::Enter;
    case SDLK_ESCAPE:
      return Key::Escape;
    case SDLK_TAB:
      return Key::Tab;
    case SDLK_BACKSPACE:
      return Key::Backspace;
    case SDLK_DELETE:
      return Key::Delete;
    case SDLK_INSERT:
      return Key::Insert;
    case SDLK_HOME:
      return Key::Home;
    case SDLK_END:
      return Key::End;
    case SDLK_PAGEUP:
      return Key::PageUp;
    case SDLK_PAGEDOWN:
      return Key::PageDown;
    case SDLK_UP:
      return Key::UpArrow;
    case SDLK_DOWN:
      return Key::DownArrow;
    case SDLK_LEFT:
      return Key::LeftArrow;
    case SDLK_RIGHT:
      return Key::RightArrow;
    case SDLK_LSHIFT:
      return Key::LeftShift;
    case SDLK_RSHIFT:
      return Key::RightShift;
    case SDLK_LCTRL:
      return Key::LeftControl;
    case SDLK_RCTRL:
      return Key::RightControl;
    case SDLK_LALT:
      return Key::LeftAlt;
    case SDLK_RALT:
      return Key::RightAlt;
    case SDLK_MINUS:
      return Key::Minus;
    case SDLK_EQUALS:
      return Key::Equals;
    case SDLK_LEFTBRACKET:
      return Key::LeftBracket;
    case SDLK_RIGHTBRACKET:
      return Key::RightBracket;
    case SDLK_SEMICOLON:
      return Key::Semicolon;
    case SDLK_QUOTE:
      return Key::Quote;
    case SDLK_COMMA:
      return Key::Comma;
    case SDLK_PERIOD:
      return Key::Period;
    case SDLK_SLASH:
      return Key::Slash;
    case SDLK_BACKSLASH:
      return Key::Backslash;
    case SDLK_BACKQUOTE:
      return Key::BackQuote;
    case SDLK_CAPSLOCK:
      return Key::CapsLock;
    case SDLK_PAUSE:
      return Key::Pause;
    default:
      return Key::None;
  }
}

// Call it once for each polled event: a second call with the same device-added event would open
// the controller again.
std::optional<InputEvent> toInputEvent(const SDL_Event& event) {
  switch (event.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      // While a key is held SDL keeps sending key-down events with repeat set; letting them
      // through would look like new presses.
      if (event.key.repeat != 0) return std::nullopt;
      Key k = keyFromSdlKeycode(event.key.keysym.sym);
      if (k == Key::None) return std::nullopt;
      return event.type == SDL_KEYDOWN ? InputEvent::keyDown(k) : InputEvent::keyUp(k);
    }
    case SDL_MOUSEMOTION: {
      // SDL can also report a finger as a mouse. The finger events below already carry that input,
      // so taking both would count it twice.
      if (event.motion.which == SDL_TOUCH_MOUSEID) return std::nullopt;
      // The position keeps SDL's top-left origin because turning it over needs the screen height,
      // which is not known here. The movement needs only a sign change: going from y 300 to 290
      // has yrel -10 and gives +10.
      Vector2 pos{static_cast<float>(event.motion.x), static_cast<float>(event.motion.y)};
      // Window y grows downwards; the engine's grows upwards.
      Vector2 moved{static_cast<float>(event.motion.xrel), -static_cast<float>(event.motion.yrel)};
      return InputEvent::mouseMove(pos, moved, PointSpace::WindowPixels);
    }
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      if (event.button.which == SDL_TOUCH_MOUSEID) return std::nullopt;
      auto b = mouseButtonFromSdl(event.button.button);
      if (!b) return std::nullopt;
      Vector2 pos{static_cast<float>(event.button.x), static_cast<float>(event.button.y)};
      return event.type == SDL_MOUSEBUTTONDOWN
                 ? InputEvent::mouseButtonDown(*b, pos, PointSpace::WindowPixels)
                 : InputEvent::mouseButtonUp(*b, pos, PointSpace::WindowPixels);
    }
    case SDL_MOUSEWHEEL: {
      if (event.wheel.which == SDL_TOUCH_MOUSEID) return std::nullopt;
      // With "natural" scrolling SDL reports the values reversed and marks them as flipped;
      // multiplying by -1 brings them back to the usual direction. A flipped preciseY of -0.5
      // becomes 0.5.
      float flip = event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f;
      // The precise values keep the fractions of a step that smooth wheels and trackpads send; the
      // integer fields would lose them.
      return InputEvent::mouseWheel({event.wheel.preciseX * flip, event.wheel.preciseY * flip});
    }
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
      // The mirror image of the mouse check: this finger was made up from a mouse whose own events
      // are handled above.
      if (event.tfinger.touchId == SDL_MOUSE_TOUCHID) return std::nullopt;
      InputEventType t = event.type == SDL_FINGERDOWN ? InputEventType::TouchDown
                         : event.type == SDL_FINGERUP ? InputEventType::TouchUp
                                                      : InputEventType::TouchMove;
      // The finger id is SDL's own and can be a large number, so it travels as 64 bits; it is not
      // the small Touch::fingerId.
      return InputEvent::touch(t, static_cast<int64_t>(event.tfinger.fingerId),
                               {event.tfinger.x, event.tfinger.y}, PointSpace::Normalized);
    }
    case SDL_CONTROLLERAXISMOTION: {
      auto a = axisFromSdl(event.caxis.axis);
      if (!a) return std::nullopt;
      // SDL's range is -32768 to 32767, so full negative deflection divides to about -1.00003 and
      // the clamp brings it to -1. Triggers run from 0 to 32767 and end up in 0..1.
      float v = std::clamp(static_cast<float>(event.caxis.value) / 32767.0f, -1.0f, 1.0f);
      // Stick y is positive downwards in SDL; up is forward for the player.
      if (*a == ControllerAxis::LeftY || *a == ControllerAxis::RightY) v = -v;
      return InputEvent::controllerAxis(*a, v, event.caxis.which);
    }
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP: {
      auto b = buttonFromSdl(event.cbutton.button);
      if (!b) return std::nullopt;
      return InputEvent::controllerButton(*b, event.type == SDL_CONTROLLERBUTTONDOWN, event.cbutton.which);
    }
    case SDL_CONTROLLERDEVICEADDED: {
      // `which` is the device index here; the events that follow carry the instance id.
      SDL_GameController* pad = SDL_GameControllerOpen(event.cdevice.which);
      // A pad that cannot be opened is never announced, since SDL sends its axis and button events
      // only for opened controllers.
      if (!pad) return std::nullopt;
      // The instance id can be read once the pad is open, and it is the same id the axis, button
      // and removal events carry. The handle is not stored, because removal finds it again through
      // this id.
      SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad));
      return InputEvent::controllerDevice(true, id);
    }
    case SDL_CONTROLLERDEVICEREMOVED: {
      // Here `which` is already the instance id. The close balances the open done when the pad was
      // added.
      if (SDL_GameController* pad = SDL_GameControllerFromInstanceID(event.cdevice.which))
        SDL_GameControllerClose(pad);
      // The removal is reported even if no open handle was found.
      return InputEvent::controllerDevice(false, event.cdevice.which);
    }
    case SDL_WINDOWEVENT:
      if (event.window.event == SDL_WINDOWEVENT_FOCUS_GAINED)
        return InputEvent::of(InputEventType::FocusGained);
      if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) return InputEvent::of(InputEventType::FocusLost);
      return std::nullopt;
    // Mobile systems report app switches through these events; mapping them to the focus events
    // lets the input system treat both cases alike.
    case SDL_APP_DIDENTERFOREGROUND:
      return InputEvent::of(InputEventType::FocusGained);
    case SDL_APP_WILLENTERBACKGROUND:
      return InputEvent::of(InputEventType::FocusLost);
    case SDL_QUIT:
      return InputEvent::of(InputEventType::Quit);
    default:
      return std::nullopt;
  }
}

}  // namespace engine
