/*
 * Converts event types, controller axes and controller buttons to their recording names and back,
 * and sorts event types by whether they carry a position or come from a finger. Each enum value is
 * the index into its name table, so one table serves both directions and the same two templates
 * serve all three enums.
 */
#include "engine/input/input_event.h"

#include "engine/input/touch.h"

#include <array>
#include <string_view>

namespace engine {
namespace {

// Entries follow the order of InputEventType, so a new enumerator needs its name at the same
// place. Changing a name makes recordings that use the old one unreadable.
constexpr std::array<const char*, static_cast<size_t>(InputEventType::Count)> kTypeNames = {
    "keyDown",
    "keyUp",
    "mouseMove",
    "mouseButtonDown",
    "mouseButtonUp",
    "mouseWheel",
    "touchDown",
    "touchMove",
    "touchUp",
    "touchCancel",
    "controllerAxis",
    "controllerButtonDown",
    "controllerButtonUp",
    "controllerAdded",
    "controllerRemoved",
    "virtualButtonDown",
    "virtualButtonUp",
    "virtualAxis",
    "focusGained",
    "focusLost",
    "quit",
};

constexpr std::array<const char*, static_cast<size_t>(ControllerAxis::Count)> kAxisNames = {
    "leftX", "leftY", "rightX", "rightY", "triggerLeft", "triggerRight"};

constexpr std::array<const char*, static_cast<size_t>(ControllerButton::Count)> kButtonNames = {
    "a",
    "b",
    "x",
    "y",
    "back",
    "guide",
    "start",
    "leftStick",
    "rightStick",
    "leftShoulder",
    "rightShoulder",
    "dpadUp",
    "dpadDown",
    "dpadLeft",
    "dpadRight"};

// Too few names leave null pointers at the end of an array, so checking the last entry is enough.
// Too many names do not compile.
static_assert(kTypeNames.back() != nullptr && kAxisNames.back() != nullptr && kButtonNames.back() != nullptr,
              "every event type, axis and button needs a recording name");

template <class E, size_t N>
const char* nameOf(const std::array<const char*, N>& names, E value) {
  // Count and anything above it give "unknown", a word that is in none of the tables and so cannot
  // be read back.
  auto i = static_cast<size_t>(value);
  return i < N ? names[i] : "unknown";
}

template <class E, size_t N>
bool fromName(const std::array<const char*, N>& names, std::string_view name, E& out) {
  // The match is exact, including case, and `out` keeps its old value when nothing matches.
  for (size_t i = 0; i < N; ++i)
    if (name == names[i]) {
      out = static_cast<E>(i);
      return true;
    }
  return false;
}

}  // namespace

const char* inputEventTypeName(InputEventType type) { return nameOf(kTypeNames, type); }
bool inputEventTypeFromName(std::string_view name, InputEventType& out) {
  return fromName(kTypeNames, name, out);
}
const char* controllerAxisName(ControllerAxis axis) { return nameOf(kAxisNames, axis); }
bool controllerAxisFromName(std::string_view name, ControllerAxis& out) {
  return fromName(kAxisNames, name, out);
}
const char* controllerButtonName(ControllerButton button) { return nameOf(kButtonNames, button); }
bool controllerButtonFromName(std::string_view name, ControllerButton& out) {
  return fromName(kButtonNames, name, out);
}

const char* touchPhaseName(TouchPhase phase) {
  switch (phase) {
    case TouchPhase::Began:
      return "Began";
    case TouchPhase::Moved:
      return "Moved";
    case TouchPhase::Stationary:
      return "Stationary";
    case TouchPhase::Ended:
      return "Ended";
    case TouchPhase::Canceled:
      return "Canceled";
  }
  return "Unknown";
}

// The wheel is left out because it carries only a delta. Recording uses this answer to decide
// which events get x and y and have their y flipped.
bool inputEventHasPosition(InputEventType t) {
  switch (t) {
    case InputEventType::MouseMove:
    case InputEventType::MouseButtonDown:
    case InputEventType::MouseButtonUp:
    case InputEventType::TouchDown:
    case InputEventType::TouchMove:
    case InputEventType::TouchUp:
    case InputEventType::TouchCancel:
      return true;
    default:
      return false;
  }
}

bool isTouchEvent(InputEventType t) {
  return t == InputEventType::TouchDown || t == InputEventType::TouchMove || t == InputEventType::TouchUp ||
         t == InputEventType::TouchCancel;
}

}  // namespace engine
