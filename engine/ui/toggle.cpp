/*
 * Keeps an on/off state and the enabled flag of its check graphic in step, at wake-up and on each
 * set, and announces real changes.
 */
#include "engine/ui/toggle.h"

#include "engine/ui/graphic.h"

namespace engine {

void Toggle::reflect(TypeBuilder<Toggle>& t) {
  t.field("isOn", &Toggle::isOn_);
  t.field("graphic", &Toggle::graphic);
  t.field("onValueChanged", &Toggle::onValueChanged);
  t.op("SetIsOn", &Toggle::setIsOn);
}

void Toggle::awake() { refreshGraphic(); }

void Toggle::refreshGraphic() {
  if (Graphic* g = graphic.get()) g->setEnabled(isOn_);
}

void Toggle::setIsOnWithoutNotify(bool on) {
  isOn_ = on;
  refreshGraphic();
}

void Toggle::setIsOn(bool on) {
  // An unchanged value fires nothing, so a listener that sets the same state again does not
  // recurse.
  if (on == isOn_) return;
  setIsOnWithoutNotify(on);
  invokeUiCalls(onValueChanged, on, describe());
  valueChanged_.invoke(on);
}

void Toggle::onPointerClick(const PointerEvent&) {
  if (interactable) setIsOn(!isOn_);
}

}  // namespace engine
