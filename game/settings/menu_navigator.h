// MenuNavigator: plays a menu without a pointer — a controller's left stick, the arrow keys or
// W/S/A/D move a highlight from control to control (the nearest one in that direction on
// screen), Submit (Enter, Space, a controller's A) presses a button, flips a toggle or steps a
// dropdown to its next option, and left/right move a slider or step a dropdown. The highlight
// appears with the first move, so mouse and touch players never see it. It walks the active,
// interactable controls under its own object, so hidden tabs take no part. Main thread only.
#pragma once

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/reflection.h"

namespace engine {
class GameObject;
class Selectable;
}  // namespace engine

class MenuNavigator : public engine::Behaviour {
 public:
  engine::Ref<engine::GameObject> highlight;  // a translucent frame moved onto the selected control

  void update() override;
  void onDisable() override;

  // Moves the selection one step: (0, 1) up, (0, -1) down, (-1, 0) left, (1, 0) right.
  void move(int dx, int dy);
  // What Submit does on the selected control.
  void submit();
  engine::Selectable* selected() const;

  static constexpr const char* kTypeName = "MenuNavigator";
  static void reflect(engine::TypeBuilder<MenuNavigator>& t);

 private:
  void select(engine::Selectable* s);
  engine::Ref<engine::Selectable> selected_;
  int lastX_ = 0;
  int lastY_ = 0;
};
