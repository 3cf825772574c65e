// Selectable: the shared part of the controls a player presses (Button, Toggle, Slider,
// Dropdown): `interactable`, the graphic that shows the state (`targetGraphic`, tinted normal /
// highlighted / pressed / disabled), and the pointer bookkeeping. A control that is not
// interactable still blocks the pointer (it is part of the panel) but does nothing.
#pragma once

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/reflection.h"
#include "engine/math/color.h"
#include "engine/ui/pointer_handler.h"

namespace engine {

class Graphic;

class Selectable : public Behaviour, public PointerHandler {
 public:
  bool interactable = true;
  Ref<Graphic> targetGraphic;  // empty: the first graphic on this object
  Color normalColor{1, 1, 1, 1};
  Color highlightedColor{0.96f, 0.96f, 0.96f, 1};
  Color pressedColor{0.78f, 0.78f, 0.78f, 1};
  Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};

  static constexpr const char* kTypeName = "Selectable";
  static void reflect(TypeBuilder<Selectable>& t);
  void onEnable() override;
  void onDisable() override;

  bool acceptsPointer() const override { return isActiveAndEnabled(); }
  void onPointerEnter(const PointerEvent& e) override;
  void onPointerExit(const PointerEvent& e) override;
  void onPointerDown(const PointerEvent& e) override;
  void onPointerUp(const PointerEvent& e) override;

  bool isPressed() const { return pressed_ > 0; }
  bool isHovered() const { return hovered_ > 0; }
  // Re-applies the tint (after `interactable` changed from code).
  void refreshTint();

 protected:
  Graphic* graphicForTint() const;
  // A label for warnings: "Button 'Play'".
  std::string describe() const;

 private:
  int pressed_ = 0;
  int hovered_ = 0;
};

}  // namespace engine
