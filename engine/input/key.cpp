/*
 * Maps Key and MouseButton values to fixed text and back through two constant tables indexed by
 * the enum value. Naming is an array access after a range check, and the reverse is a linear scan
 * of the same table, so both directions share one spelling.
 */
#include "engine/input/key.h"

#include <array>

namespace engine {
namespace {

// Indexed by Key; keep in the enum's order.
constexpr std::array<std::string_view, kKeyCount> kKeyNames = {
    "None",       "A",           "B",
    "C",          "D",           "E",
    "F",          "G",           "H",
    "I",          "J",           "K",
    "L",          "M",           "N",
    "O",          "P",           "Q",
    "R",          "S",           "T",
    "U",          "V",           "W",
    "X",          "Y",           "Z",
    "Alpha0",     "Alpha1",      "Alpha2",
    "Alpha3",     "Alpha4",      "Alpha5",
    "Alpha6",     "Alpha7",      "Alpha8",
    "Alpha9",     "Keypad0",     "Keypad1",
    "Keypad2",    "Keypad3",     "Keypad4",
    "Keypad5",    "Keypad6",     "Keypad7",
    "Keypad8",    "Keypad9",     "KeypadEnter",
    "KeypadPlus", "KeypadMinus", "Space",
    "Enter",      "Escape",      "Tab",
    "Backspace",  "Delete",      "Insert",
    "Home",       "End",         "PageUp",
    "PageDown",   "UpArrow",     "DownArrow",
    "LeftArrow",  "RightArrow",  "LeftShift",
    "RightShift", "LeftControl", "RightControl",
    "LeftAlt",    "RightAlt",    "F1",
    "F2",         "F3",          "F4",
    "F5",         "F6",          "F7",
    "F8",         "F9",          "F10",
    "F11",        "F12",         "Minus",
    "Equals",     "LeftBracket", "RightBracket",
    "Semicolon",  "Quote",       "Comma",
    "Period",     "Slash",       "Backslash",
    "BackQuote",  "CapsLock",    "Pause",
};

// An enum value added without a name leaves the last slot empty, and the build stops here. Two
// swapped names still pass, and a key added after Pause needs this literal changed too.
static_assert(kKeyNames[kKeyCount - 1] == "Pause", "a key was added without a name");

constexpr std::array<std::string_view, kMouseButtonCount> kMouseButtonNames = {"Left", "Right", "Middle"};

}  // namespace

// The enum value is the slot: Key::Alpha0 is 27 and reads slot 27. Key::Count and larger casts
// fall back to slot 0.
std::string_view keyName(Key key) {
  auto i = static_cast<size_t>(key);
  return i < kKeyNames.size() ? kKeyNames[i] : kKeyNames[0];
}

// "None" is a name in the table, so it gives Key::None and not an empty optional; callers must
// tell the two apart.
std::optional<Key> keyFromName(std::string_view name) {
  for (size_t i = 0; i < kKeyNames.size(); ++i)
    if (kKeyNames[i] == name) return static_cast<Key>(i);
  return std::nullopt;
}

// MouseButton has no None value, so an out-of-range value reads as "Left".
std::string_view mouseButtonName(MouseButton button) {
  auto i = static_cast<size_t>(button);
  return i < kMouseButtonNames.size() ? kMouseButtonNames[i] : "Left";
}

std::optional<MouseButton> mouseButtonFromName(std::string_view name) {
  for (size_t i = 0; i < kMouseButtonNames.size(); ++i)
    if (kMouseButtonNames[i] == name) return static_cast<MouseButton>(i);
  return std::nullopt;
}

}  // namespace engine
