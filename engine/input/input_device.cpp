/*
 * Finds the device the player used last by walking a frame's events in order, starting from the
 * previous answer. deviceOfEvent classifies a single event or reports that it shows nothing, and
 * lastDeviceAfter keeps the latest classification.
 */
#include "engine/input/input_device.h"

#include "engine/input/input_state.h"

#include <cmath>

namespace engine {

const char* inputDeviceName(InputDevice device) {
  switch (device) {
    case InputDevice::KeyboardMouse:
      return "KeyboardMouse";
    case InputDevice::Touch:
      return "Touch";
    case InputDevice::Gamepad:
      return "Gamepad";
  }
  // Reached only by a value outside the enum.
  return "KeyboardMouse";
}

bool deviceOfEvent(const InputEvent& e, bool mobile, float stickThreshold, InputDevice& out) {
  switch (e.type) {
    case InputEventType::KeyDown:
    case InputEventType::KeyUp:
    case InputEventType::MouseWheel:
      out = InputDevice::KeyboardMouse;
      return true;
    case InputEventType::MouseMove:
    case InputEventType::MouseButtonDown:
    case InputEventType::MouseButtonUp:
      // A mouse in mobile mode is a stand-in finger.
      out = mobile ? InputDevice::Touch : InputDevice::KeyboardMouse;
      return true;
    case InputEventType::TouchDown:
    case InputEventType::TouchMove:
    case InputEventType::TouchUp:
    case InputEventType::TouchCancel:
      out = InputDevice::Touch;
      return true;
    case InputEventType::ControllerButtonDown:
      out = InputDevice::Gamepad;
      return true;
    case InputEventType::ControllerAxis: {
      bool trigger = e.axis == ControllerAxis::TriggerLeft || e.axis == ControllerAxis::TriggerRight;
      float threshold = trigger ? 0.5f : stickThreshold;
      // The finite check is needed because NaN compares false with the threshold and would
      // otherwise count as gamepad use.
      if (!std::isfinite(e.value) || std::fabs(e.value) < threshold) return false;
      out = InputDevice::Gamepad;
      return true;
    }
    default:
      // Releases of pad buttons, plugging in, virtual presses (made by a finger already
      // counted), focus and quit say nothing about what the player holds.
      return false;
  }
}

InputDevice lastDeviceAfter(std::span<const InputEvent> events, InputDevice previous, bool mobile) {
  InputDevice device = previous;
  for (const InputEvent& e : events) {
    InputDevice d;
    // d is set only when the call returns true. A stick has to pass twice its dead zone, so a key
    // press followed by slight stick drift stays KeyboardMouse. With no telling event, the
    // previous device is kept.
    if (deviceOfEvent(e, mobile, kStickDeadZone * 2.0f, d)) device = d;
  }
  return device;
}

}  // namespace engine
