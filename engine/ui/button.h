// Button: a control that runs its calls when the player clicks it (pressed and released over
// it). The scene binds `onClick` to named operations (see ui_call.h); code adds listeners
// with clicked().addListener. A button that is not interactable ignores clicks.
#pragma once

#include "engine/ui/selectable.h"
#include "engine/ui/ui_call.h"

#include <vector>

namespace engine {

class Button : public Selectable {
 public:
  std::vector<UiCall> onClick;

  static constexpr const char* kTypeName = "Button";
  static void reflect(TypeBuilder<Button>& t);
  UiEvent<>& clicked() { return clicked_; }

  void onPointerClick(const PointerEvent& e) override;
  // Clicks the button from code (the same calls and listeners as a click).
  void press();

 private:
  UiEvent<> clicked_;
};

}  // namespace engine
