/*
 * Runs the scene's bound calls, then the code listeners, for pointer clicks and direct presses
 * through one shared guard.
 */
#include "engine/ui/button.h"

namespace engine {

void Button::reflect(TypeBuilder<Button>& t) {
  t.field("onClick", &Button::onClick);
  t.op("Press", &Button::press);
}

void Button::onPointerClick(const PointerEvent&) { press(); }

void Button::press() {
  if (!interactable || !isActiveAndEnabled()) return;
  invokeUiCalls(onClick, {}, describe());
  clicked_.invoke();
}

}  // namespace engine
