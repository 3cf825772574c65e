// InputEvent: one raw happening from a device or the on-screen controls, in the engine's own
// small form. The window's event pump turns SDL events into these (toInputEvent in
// sdl_events.h) and passes them to InputSystem::handleEvent; scripted input in tests, the
// virtual-button layer and input replays produce them too. Events are queued and take effect
// together at the start of the next frame.
#pragma once

#include "engine/input/key.h"
#include "engine/math/vector2.h"

#include <cstdint>
#include <string>

namespace engine {

enum class InputEventType : uint8_t {
  KeyDown,
  KeyUp,
  MouseMove,
  MouseButtonDown,
  MouseButtonUp,
  MouseWheel,
  TouchDown,
  TouchMove,
  TouchUp,
  TouchCancel,
  ControllerAxis,
  ControllerButtonDown,
  ControllerButtonUp,
  ControllerAdded,
  ControllerRemoved,
  VirtualButtonDown,
  VirtualButtonUp,
  VirtualAxis,
  FocusGained,
  FocusLost,
  Quit,
  Count
};

// How `InputEvent::position` is measured. The input system converts everything to Pixels with
// the screen size at the moment the event is handled.
enum class PointSpace : uint8_t {
  Pixels,        // pixels, origin bottom-left (what game code reads)
  WindowPixels,  // pixels, origin top-left (what window systems report for the mouse)
  Normalized,    // 0..1 across the window, origin top-left (what SDL reports for fingers)
};

enum class ControllerAxis : uint8_t { LeftX, LeftY, RightX, RightY, TriggerLeft, TriggerRight, Count };

enum class ControllerButton : uint8_t {
  A,
  B,
  X,
  Y,
  Back,
  Guide,
  Start,
  LeftStick,
  RightStick,
  LeftShoulder,
  RightShoulder,
  DPadUp,
  DPadDown,
  DPadLeft,
  DPadRight,
  Count
};

struct InputEvent {
  InputEventType type = InputEventType::KeyDown;
  Key key = Key::None;                            // KeyDown, KeyUp
  MouseButton mouseButton = MouseButton::Left;    // MouseButtonDown/Up
  ControllerAxis axis = ControllerAxis::LeftX;    // ControllerAxis
  ControllerButton button = ControllerButton::A;  // ControllerButtonDown/Up
  PointSpace space = PointSpace::Pixels;          // of `position`
  Vector2 position;                               // mouse and touch events
  Vector2 delta;       // MouseMove: pixels moved, y up; MouseWheel: scroll amount, y away from user
  int64_t device = 0;  // touch: the device's finger id; controller: its instance id
  float value = 0.0f;  // ControllerAxis: sticks -1..1 (y up), triggers 0..1; VirtualAxis: -1..1
  std::string name;    // VirtualButtonDown/Up, VirtualAxis

  bool operator==(const InputEvent&) const = default;

  static InputEvent of(InputEventType t) {
    InputEvent e;
    e.type = t;
    return e;
  }
  static InputEvent keyDown(Key k) { return withKey(InputEventType::KeyDown, k); }
  static InputEvent keyUp(Key k) { return withKey(InputEventType::KeyUp, k); }
  static InputEvent mouseMove(Vector2 pos, Vector2 moved, PointSpace s = PointSpace::Pixels) {
    InputEvent e = at(InputEventType::MouseMove, pos, s);
    e.delta = moved;
    return e;
  }
  static InputEvent mouseButtonDown(MouseButton b, Vector2 pos, PointSpace s = PointSpace::Pixels) {
    InputEvent e = at(InputEventType::MouseButtonDown, pos, s);
    e.mouseButton = b;
    return e;
  }
  static InputEvent mouseButtonUp(MouseButton b, Vector2 pos, PointSpace s = PointSpace::Pixels) {
    InputEvent e = at(InputEventType::MouseButtonUp, pos, s);
    e.mouseButton = b;
    return e;
  }
  static InputEvent mouseWheel(Vector2 scroll) {
    InputEvent e = of(InputEventType::MouseWheel);
    e.delta = scroll;
    return e;
  }
  // TouchDown, TouchMove, TouchUp or TouchCancel of the device's finger `finger`.
  static InputEvent touch(InputEventType t, int64_t finger, Vector2 pos, PointSpace s = PointSpace::Pixels) {
    InputEvent e = at(t, pos, s);
    e.device = finger;
    return e;
  }
  static InputEvent controllerAxis(ControllerAxis a, float v, int64_t id = 0) {
    InputEvent e = of(InputEventType::ControllerAxis);
    e.axis = a;
    e.value = v;
    e.device = id;
    return e;
  }
  static InputEvent controllerButton(ControllerButton b, bool down, int64_t id = 0) {
    InputEvent e = of(down ? InputEventType::ControllerButtonDown : InputEventType::ControllerButtonUp);
    e.button = b;
    e.device = id;
    return e;
  }
  static InputEvent controllerDevice(bool added, int64_t id) {
    InputEvent e = of(added ? InputEventType::ControllerAdded : InputEventType::ControllerRemoved);
    e.device = id;
    return e;
  }
  static InputEvent virtualButton(std::string n, bool down) {
    InputEvent e = of(down ? InputEventType::VirtualButtonDown : InputEventType::VirtualButtonUp);
    e.name = std::move(n);
    return e;
  }
  static InputEvent virtualAxis(std::string n, float v) {
    InputEvent e = of(InputEventType::VirtualAxis);
    e.name = std::move(n);
    e.value = v;
    return e;
  }

 private:
  static InputEvent withKey(InputEventType t, Key k) {
    InputEvent e = of(t);
    e.key = k;
    return e;
  }
  static InputEvent at(InputEventType t, Vector2 pos, PointSpace s) {
    InputEvent e = of(t);
    e.position = pos;
    e.space = s;
    return e;
  }
};

// Stable names used in recordings: "keyDown", "touchMove", "controllerAxis"...
const char* inputEventTypeName(InputEventType type);
// Events that carry a pointer position (mouse and touch), and the touch ones.
bool inputEventHasPosition(InputEventType type);
bool isTouchEvent(InputEventType type);
bool inputEventTypeFromName(std::string_view name, InputEventType& out);
const char* controllerAxisName(ControllerAxis axis);
bool controllerAxisFromName(std::string_view name, ControllerAxis& out);
const char* controllerButtonName(ControllerButton button);
bool controllerButtonFromName(std::string_view name, ControllerButton& out);

}  // namespace engine
