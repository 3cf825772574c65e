/*
 * Turns touches on an on-screen button into one held virtual button by counting the fingers on it.
 * The first finger down presses it and the last one up releases it; disabling the component
 * releases it as well and resets the count.
 */
#include "engine/ui/virtual_button.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/input/virtual_input.h"
#include "engine/ui/graphic.h"
#include "engine/ui/ui_system.h"

namespace engine {

void VirtualButton::reflect(TypeBuilder<VirtualButton>& t) {
  t.field("buttonName", &VirtualButton::buttonName);
  t.field("pressedColor", &VirtualButton::pressedColor);
  t.field("mobileOnly", &VirtualButton::mobileOnly);
}

void VirtualButton::awake() {
  if (buttonName.empty()) Log::warning("VirtualButton on '{}' has no buttonName; it presses nothing", name());
  // The mobile decision is read once, here, so a later change of mode does not bring the object
  // back.
  if (mobileOnly && !UiSystem::mobileMode()) gameObject().setActive(false);
}

void VirtualButton::setTint(bool pressed) {
  if (Graphic* g = getComponent<Graphic>()) g->setTint(pressed ? pressedColor : Color::white());
}

void VirtualButton::onDisable() {
  // A button hidden under a finger (a panel opened) must not stay held.
  if (fingers_ > 0 && !buttonName.empty()) VirtualInput::setButtonUp(buttonName);
  fingers_ = 0;
  setTint(false);
}

void VirtualButton::onPointerDown(const PointerEvent&) {
  if (fingers_++ == 0 && !buttonName.empty()) VirtualInput::setButtonDown(buttonName);
  setTint(true);
}

void VirtualButton::onPointerUp(const PointerEvent&) {
  // An up event may follow onDisable, which has already zeroed the count. Without this test the
  // count would fall to -1 and the next press would not see 0, so it would be lost.
  if (fingers_ == 0) return;
  if (--fingers_ == 0) {
    if (!buttonName.empty()) VirtualInput::setButtonUp(buttonName);
    setTint(false);
  }
}

}  // namespace engine
