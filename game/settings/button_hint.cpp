/*
 * Keeps an on-screen button prompt in step with the input device last used. start() and update()
 * ask deviceNow() for the device, and show() sets the badge, glyph and action label to suit it.
 * Touch hides all three through their alpha alone, so the next switch to pad or keyboard has to
 * set it again.
 */
#include "game/settings/button_hint.h"

#include "engine/core/game_object.h"
#include "engine/core/reflection.h"
#include "engine/input/input.h"
#include "engine/input/input_system.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/common/device_manager.h"

using namespace engine;

namespace {

Color padColour(const std::string& glyph) {
  if (glyph == "A") return {0.2f, 0.7f, 0.25f, 1.0f};
  if (glyph == "B") return {0.8f, 0.2f, 0.15f, 1.0f};
  if (glyph == "X") return {0.2f, 0.4f, 0.9f, 1.0f};
  if (glyph == "Y") return {0.9f, 0.75f, 0.1f, 1.0f};
  // Any other glyph gets grey, including an empty or lower-case one.
  return {0.3f, 0.32f, 0.35f, 1.0f};
}

void setAlpha(Graphic* g, float a) {
  if (g) g->color.a = a;
}

}  // namespace

void ButtonHint::reflect(TypeBuilder<ButtonHint>& t) {
  t.field("keyGlyph", &ButtonHint::keyGlyph)
      .field("padGlyph", &ButtonHint::padGlyph)
      .field("badge", &ButtonHint::badge)
      .field("glyphText", &ButtonHint::glyphText)
      .field("actionText", &ButtonHint::actionText);
}

const std::string& ButtonHint::glyphShown() const {
  // Static because the function returns a reference, which must outlive the call when there is no
  // text.
  static const std::string kNone;
  Text* t = glyphText.get();
  return t ? t->text : kNone;
}

namespace {

// Before the player touched anything a phone shows its touch controls, a desktop its keys.
InputDevice deviceNow() {
  InputSystem* input = Input::system();
  InputDevice d = input ? input->lastDevice() : InputDevice::KeyboardMouse;
  // Without an input system the answer stays KeyboardMouse, even on a phone.
  if (d == InputDevice::KeyboardMouse && Device_Manager::isMobilePlatform() && input &&
      !input->state().anyKey())
    return InputDevice::Touch;
  return d;
}

}  // namespace

void ButtonHint::start() { show(deviceNow()); }

void ButtonHint::update() {
  InputDevice d = deviceNow();
  // A glyph changed while the device stays the same appears only at the next switch.
  if (first_ || d != shown_) show(d);
}

void ButtonHint::show(InputDevice device) {
  first_ = false;
  shown_ = device;
  Image* b = badge.get();
  Text* g = glyphText.get();
  Text* a = actionText.get();
  if (device == InputDevice::Touch) {
    setAlpha(b, 0.0f);
    setAlpha(g, 0.0f);
    setAlpha(a, 0.0f);
    return;
  }
  const bool pad = device == InputDevice::Gamepad;
  if (g) {
    g->text = pad ? padGlyph : keyGlyph;
    g->color.a = 1.0f;
  }
  if (a) a->color.a = 0.9f;
  if (b) {
    b->color = pad ? padColour(padGlyph) : Color{0.85f, 0.87f, 0.9f, 0.95f};
    // A round badge for the pad's buttons, a key cap for the keyboard.
    RectTransform* rt = b->gameObject().getComponent<RectTransform>();
    float side = rt ? rt->sizeDelta.y : 40.0f;
    // At a height of 40, a one-letter pad glyph gets a radius of 20, half the height, while "LB"
    // or a keyboard key gets 8.
    b->cornerRadius = pad && padGlyph.size() == 1 ? side * 0.5f : side * 0.2f;
  }
  // White on the coloured pad badge, near-black on the pale key cap.
  if (g) g->color = pad ? Color{1, 1, 1, 1} : Color{0.08f, 0.08f, 0.1f, 1};
}
