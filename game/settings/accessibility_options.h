// AccessibilityOptions: the component behind the accessibility options panel
// (assets/prefabs/ui/options_accessibility.json): captions on/off, text size (100/125/150 %),
// the gamepad's aim slowdown on/off, the desktop quick-turn key ("press a key" to rebind) and
// the button that opens the touch layout editor. Each control calls one of its operations,
// which stores the choice at once (AccessibilitySettings) and tells the pieces of the scene
// that use it. start() shows the stored choices on the panel's controls without firing them.
#pragma once

#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace engine {
class Dropdown;
class GameObject;
class Text;
class Toggle;
}  // namespace engine

class AccessibilityOptions : public engine::Behaviour {
 public:
  engine::Ref<engine::Toggle> captionsToggle;
  engine::Ref<engine::Dropdown> textSizeDropdown;
  engine::Ref<engine::Toggle> aimSlowdownToggle;
  engine::Ref<engine::Text> quickTurnKeyText;
  engine::Ref<engine::GameObject> layoutEditorPanel;
  bool listeningForKey = false;  // read-only: the next key pressed becomes the quick-turn key

  static constexpr const char* kTypeName = "AccessibilityOptions";
  static void reflect(engine::TypeBuilder<AccessibilityOptions>& t);
  void start() override;
  void update() override;

  void SetCaptions(bool on);
  void SetTextSize(int index);  // 0: 100 %, 1: 125 %, 2: 150 %
  void SetAimSlowdown(bool on);
  void ListenForQuickTurnKey();
  void OpenLayoutEditor();
  void CloseLayoutEditor();

 private:
  void showKey();
};
