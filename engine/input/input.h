// Input: what game code asks about the player's keyboard, mouse, controllers and fingers in
// this frame — `Input::getKeyDown(Key::R)`, `Input::getAxis("Horizontal")`,
// `Input::getButton("Fire1")`, `Input::getTouch(0)`. Static functions over the InputState of
// the current engine's InputSystem; the answers stay the same for the whole frame (they change
// at the start of the next one). Names of axes and buttons are listed in input_state.h. Without
// an installed InputSystem every call answers "nothing pressed" and one warning is logged.
// Main thread only.
#pragma once

#include "engine/input/key.h"
#include "engine/input/touch.h"
#include "engine/math/vector2.h"

#include <string_view>
#include <vector>

namespace engine {

class InputSystem;

class Input {
 public:
  static bool getKey(Key key);      // held
  static bool getKeyDown(Key key);  // went down this frame
  static bool getKeyUp(Key key);    // went up this frame
  static bool anyKey();
  static bool anyKeyDown();

  static bool getMouseButton(MouseButton button);
  static bool getMouseButtonDown(MouseButton button);
  static bool getMouseButtonUp(MouseButton button);
  static Vector2 mousePosition();     // pixels, origin bottom-left
  static Vector2 mouseScrollDelta();  // this frame's wheel movement

  // Smoothed named axis, -1..1 for "Horizontal"/"Vertical"; the mouse axes are this frame's
  // movement. An unknown name logs one warning and gives 0.
  static float getAxis(std::string_view name);
  // The same without smoothing: -1, 0 or 1 from the keys, the stick as it is.
  static float getAxisRaw(std::string_view name);
  static bool getButton(std::string_view name);
  static bool getButtonDown(std::string_view name);
  static bool getButtonUp(std::string_view name);

  static int touchCount();
  // Touch `index` (0 .. touchCount()-1) in the order the fingers landed; out of range logs a
  // warning and gives a default record.
  static Touch getTouch(int index);
  static const std::vector<Touch>& touches();

  // The current engine's input system, or nullptr.
  static InputSystem* system();
};

}  // namespace engine
