// Key and MouseButton: the keyboard keys and mouse buttons game code asks about
// (`Input::getKeyDown(Key::R)`). Keys are named after the character they type on the player's
// layout, so the reload key is whatever key prints "R". Names (keyName/keyFromName) are used by
// input recordings and by settings text; they are stable and never localized.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace engine {

enum class Key : uint8_t {
  None,
  A,
  B,
  C,
  D,
  E,
  F,
  G,
  H,
  I,
  J,
  K,
  L,
  M,
  N,
  O,
  P,
  Q,
  R,
  S,
  T,
  U,
  V,
  W,
  X,
  Y,
  Z,
  // The digit keys of the main keyboard row.
  Alpha0,
  Alpha1,
  Alpha2,
  Alpha3,
  Alpha4,
  Alpha5,
  Alpha6,
  Alpha7,
  Alpha8,
  Alpha9,
  Keypad0,
  Keypad1,
  Keypad2,
  Keypad3,
  Keypad4,
  Keypad5,
  Keypad6,
  Keypad7,
  Keypad8,
  Keypad9,
  KeypadEnter,
  KeypadPlus,
  KeypadMinus,
  Space,
  Enter,
  Escape,
  Tab,
  Backspace,
  Delete,
  Insert,
  Home,
  End,
  PageUp,
  PageDown,
  UpArrow,
  DownArrow,
  LeftArrow,
  RightArrow,
  LeftShift,
  RightShift,
  LeftControl,
  RightControl,
  LeftAlt,
  RightAlt,
  F1,
  F2,
  F3,
  F4,
  F5,
  F6,
  F7,
  F8,
  F9,
  F10,
  F11,
  F12,
  Minus,
  Equals,
  LeftBracket,
  RightBracket,
  Semicolon,
  Quote,
  Comma,
  Period,
  Slash,
  Backslash,
  BackQuote,
  CapsLock,
  Pause,
  Count
};

inline constexpr int kKeyCount = static_cast<int>(Key::Count);

enum class MouseButton : uint8_t { Left, Right, Middle, Count };

inline constexpr int kMouseButtonCount = static_cast<int>(MouseButton::Count);

// "A", "Alpha1", "Space", "LeftShift", "F12"... "None" for Key::None and out-of-range values.
std::string_view keyName(Key key);
// Inverse of keyName (exact, case-sensitive); nothing for an unknown name.
std::optional<Key> keyFromName(std::string_view name);

// "Left", "Right", "Middle".
std::string_view mouseButtonName(MouseButton button);
std::optional<MouseButton> mouseButtonFromName(std::string_view name);

}  // namespace engine
