// VirtualInput: the on-screen controls' side of input. Touch buttons call setButtonDown /
// setButtonUp with their name ("Fire", "Jump", "Reload"...), the on-screen joystick calls
// setAxis("Horizontal", x) and setAxis("Vertical", y); game code reads them back per frame with
// getButton / getButtonDown / getButtonUp / getAxis. Like every input, a change takes effect at
// the start of the next frame and then holds for that whole frame, so a press made by the UI
// during a frame is "down" for exactly the next frame. A button never pressed reads as up, an
// axis never set as 0. Input::getAxis("Horizontal"/"Vertical") also includes the virtual axes.
// Main thread only.
#pragma once

#include <string_view>

namespace engine {

class VirtualInput {
 public:
  static void setButtonDown(std::string_view name);
  static void setButtonUp(std::string_view name);
  static bool getButton(std::string_view name);
  static bool getButtonDown(std::string_view name);
  static bool getButtonUp(std::string_view name);

  // -1..1; larger values are clamped.
  static void setAxis(std::string_view name, float value);
  static float getAxis(std::string_view name);
};

}  // namespace engine
