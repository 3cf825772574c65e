// Device_Manager: tells every control scheme which way to go. isMobilePlatform() is true on
// phones (the touch joystick, virtual buttons and touch look) and false everywhere else
// (keyboard, mouse and cursor lock). It is worked out once, on first use, from the platform the
// application runs on (a phone platform when the game was started with --mobile).
#pragma once

#include "engine/core/class_wide.h"

class Device_Manager {
 public:
  static bool isMobilePlatform();

 private:
  // -1 until first asked; reset with every run so a test world can choose its platform.
  static inline engine::ClassWide<int> cached_{-1};
};
