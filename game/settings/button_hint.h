// ButtonHint: one of the HUD's button hints ("[R] Reload"), showing the control of the device
// the player uses: the key on keyboard and mouse, the gamepad's button (a round badge in the
// face button's colour: A green, B red, X blue, Y yellow; shoulders and triggers grey) with a
// pad, and nothing with touch, where the on-screen buttons carry their own labels. It follows
// InputSystem::lastDevice(), which changes at the start of the frame the other device was
// first used, so the hint switches within that same frame.
//
// Fields: `keyGlyph`, `padGlyph` (A, B, X, Y, LB, RB, LT, RT, LS, RS, START, BACK, D-pad
// arrows), the badge Image, its letter Text and the action's Text (all on the hint's
// children). Main thread only.
#pragma once

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/input/input_device.h"

#include <string>

namespace engine {
class Image;
class Text;
}  // namespace engine

class ButtonHint : public engine::Behaviour {
 public:
  std::string keyGlyph;
  std::string padGlyph;
  engine::Ref<engine::Image> badge;
  engine::Ref<engine::Text> glyphText;
  engine::Ref<engine::Text> actionText;

  static constexpr const char* kTypeName = "ButtonHint";
  static void reflect(engine::TypeBuilder<ButtonHint>& t);
  void start() override;
  void update() override;

  engine::InputDevice shownFor() const { return shown_; }
  const std::string& glyphShown() const;

 private:
  void show(engine::InputDevice device);
  engine::InputDevice shown_ = engine::InputDevice::KeyboardMouse;
  bool first_ = true;
};
