// Toggle: an on/off control (a check box). A click flips `isOn`, shows or hides the check
// graphic and fires onValueChanged with the new state (scene calls, then listeners).
#pragma once

#include "engine/core/ref.h"
#include "engine/ui/selectable.h"
#include "engine/ui/ui_call.h"

#include <vector>

namespace engine {

class Graphic;

class Toggle : public Selectable {
 public:
  Ref<Graphic> graphic;  // the check mark, shown while on
  std::vector<UiCall> onValueChanged;

  static constexpr const char* kTypeName = "Toggle";
  static void reflect(TypeBuilder<Toggle>& t);
  void awake() override;

  bool isOn() const { return isOn_; }
  void setIsOn(bool on);
  void setIsOnWithoutNotify(bool on);
  UiEvent<bool>& valueChanged() { return valueChanged_; }

  void onPointerClick(const PointerEvent& e) override;

 private:
  void refreshGraphic();
  bool isOn_ = true;
  UiEvent<bool> valueChanged_;
};

}  // namespace engine
