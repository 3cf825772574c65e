// InputRemap: the player's own controls, applied to raw input before game code sees it. Game
// code keeps asking for the keys it always read (Key::R to reload, the right mouse button for
// the scope); a remap turns the player's chosen key or mouse button into that one, silences
// the default when the player moved the action away from it, latches presses into on/off for
// actions played as a toggle (press once to sprint, again to stop), and scales or flips the
// look (mouse movement and the right stick).
//
// The InputSystem runs its event filter over each frame's events before they are recorded and
// applied (InputSystem::setEventFilter), so recordings hold what the game read and replays do
// not remap twice. The settings layer builds one from the stored controls and installs it. A
// press and its release always go to the same target, even when the bindings change between
// them, so no key is left held. Main thread only.
#pragma once

#include "engine/input/input_event.h"
#include "engine/input/key.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// One key or one mouse button.
struct InputBinding {
  enum class Kind : uint8_t { Key, Mouse };
  Kind kind = Kind::Key;
  Key key = Key::None;
  MouseButton button = MouseButton::Left;

  static InputBinding ofKey(Key k) { return {Kind::Key, k, MouseButton::Left}; }
  static InputBinding ofMouse(MouseButton b) { return {Kind::Mouse, Key::None, b}; }
  bool operator==(const InputBinding& o) const {
    return kind == o.kind && (kind == Kind::Key ? key == o.key : button == o.button);
  }
  // "R", "LeftShift", "Mouse Right": stable, never localized (stored in preferences).
  std::string name() const;
  static std::optional<InputBinding> fromName(std::string_view name);
  // The binding of a key or mouse-button event; nothing for other events.
  static std::optional<InputBinding> ofEvent(const InputEvent& e);
};

class InputRemap {
 public:
  // Presses of the physical `from` act as presses of `to`.
  void map(InputBinding from, InputBinding to);
  // Forgets every route, toggle and look setting (keys held now still release where they
  // were pressed).
  void clearRoutes();
  // Presses of `binding` do nothing (its action moved to another key).
  void block(InputBinding binding);
  // Presses of `target` (after mapping) switch it on and off; its releases are ignored.
  void setToggle(InputBinding target, bool toggle);
  // A controller button the input layer turns into `target` (the left stick click into Left
  // Shift) also toggles it while `target` is a toggle.
  void addControllerToggleSource(ControllerButton button, InputBinding target);
  // Look movement: mouse movement and the right stick are multiplied by `scale`; with
  // `invertY` moving up looks down.
  void setLook(float scale, bool invertY);

  // What `from` acts as now (itself when neither mapped nor blocked; nothing when blocked).
  std::optional<InputBinding> targetOf(InputBinding from) const;
  bool isToggle(InputBinding target) const;
  bool toggledOn(InputBinding target) const;

  // Rewrites one frame's events in place.
  void apply(std::vector<InputEvent>& events);

 private:
  struct Route {
    InputBinding from;
    std::optional<InputBinding> to;
  };
  struct Latch {
    InputBinding target;
    bool on = false;
  };
  struct Held {
    InputBinding from;
    std::optional<InputBinding> to;
  };
  static InputEvent eventFor(const InputBinding& b, bool down, const InputEvent& like);
  Latch* latchFor(const InputBinding& target);
  void emitTarget(const InputBinding& target, bool down, const InputEvent& like,
                  std::vector<InputEvent>& out);

  std::vector<Route> routes_;
  std::vector<Latch> latches_;
  std::vector<std::pair<ControllerButton, InputBinding>> controllerToggles_;
  std::vector<Held> held_;
  float lookScale_ = 1.0f;
  bool invertY_ = false;
};

}  // namespace engine
