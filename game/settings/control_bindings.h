// ControlBindings: the player's controls — which key or mouse button does each action, how
// fast the mouse looks, whether the look is inverted, and whether sprint and the scope are
// held or toggled. Every choice is stored in the preference store ("Key_<action>",
// "MouseSensitivity", "InvertLook", "SprintToggle", "ScopeToggle") and applied to the input
// layer as an InputRemap, so game code keeps reading the keys it always read.
//
// A key can do one action only: rebinding to a key another action uses is refused and the
// answer names that action. Escape (it cancels a rebinding and opens the pause menu), F1 (the
// developer inspector) and the left mouse button (it is also the pointer in every menu) are
// never offered. The options' controls panel calls this; the ControlsSettings component
// applies the stored controls when a scene starts. Main thread only.
#pragma once

#include "engine/input/input_remap.h"

#include <span>
#include <string>
#include <string_view>

struct ControlAction {
  std::string_view id;        // "Reload": part of the preference key
  std::string_view labelKey;  // localized name: "action.reload"
  engine::InputBinding defaultBinding;
  engine::InputBinding target;  // what game code reads for the action
  std::string_view gamepad;     // the controller button that does it (not rebindable)
  bool rebindable = true;
};

struct RebindResult {
  bool ok = false;
  std::string conflictAction;  // id of the action that already uses the key (refused)
  bool reserved = false;       // the key is never offered (refused)
};

class ControlBindings {
 public:
  static constexpr float kDefaultMouseSensitivity = 1.0f;
  static constexpr float kMinMouseSensitivity = 0.2f;
  static constexpr float kMaxMouseSensitivity = 3.0f;

  static std::span<const ControlAction> actions();
  static const ControlAction* find(std::string_view id);
  static std::string prefKey(std::string_view actionId);  // "Key_Reload"

  // The stored binding, or the default when none (or an unreadable one) is stored.
  static engine::InputBinding binding(std::string_view actionId);
  // Stores, saves and applies `binding` for the action unless it conflicts or is reserved.
  static RebindResult rebind(std::string_view actionId, engine::InputBinding binding);
  static bool isReserved(const engine::InputBinding& binding);
  // Every binding, sensitivity and mode back to its default (stored, saved, applied).
  static void resetDefaults();

  static float mouseSensitivity();
  static void setMouseSensitivity(float value);
  static bool invertLook();
  static void setInvertLook(bool on);
  static bool sprintToggle();  // default false: hold to sprint
  static void setSprintToggle(bool on);
  static bool scopeToggle();  // default true: a press raises, the next lowers
  static void setScopeToggle(bool on);

  // The remap the stored controls describe.
  static void configure(engine::InputRemap& remap);
  // Installs the stored controls on the running input system (no-op without one).
  static void apply();
  // While capturing a key for a rebinding the player's physical keys must reach the panel
  // unchanged.
  static void setCapturing(bool capturing);
  static bool capturing();

  // How a binding reads on the panel: "R", "Left Shift", "1", "Mouse Right".
  static std::string displayName(const engine::InputBinding& binding);
};
