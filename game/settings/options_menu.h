// OptionsMenu: the options window the main menu and the pause menu open — a tab bar (graphics,
// language, controls) over one panel at a time. Open() shows the window on the first tab,
// ShowTab(i) switches, Close() hides it again; Cancel (Escape, a controller's B) closes it too.
// While it is open, a gamepad or the arrow keys move a highlight over its controls (see
// MenuNavigator). Main thread only.
#pragma once

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/reflection.h"

#include <vector>

namespace engine {
class Button;
class GameObject;
}  // namespace engine

class OptionsMenu : public engine::Behaviour {
 public:
  engine::Ref<engine::GameObject> window;               // shown while open
  std::vector<engine::Ref<engine::GameObject>> panels;  // one per tab
  std::vector<engine::Ref<engine::Button>> tabs;        // tinted to show the open tab
  int currentTab = 0;
  bool openAtStart = false;

  void start() override;
  void update() override;

  void Open();
  void Close();
  void ShowTab(int index);
  bool isOpen() const;

  static constexpr const char* kTypeName = "OptionsMenu";
  static void reflect(engine::TypeBuilder<OptionsMenu>& t);

 private:
  bool openedThisFrame_ = false;
};
