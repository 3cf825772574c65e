// OnScreenJoystick: the phone's movement stick. Its rectangle is the area a thumb may land in
// (designers anchor it to the left half of the screen). Where the finger lands the stick's base
// appears; moving the finger up to `movementRange` canvas units away pushes the knob, and the
// offset divided by the range (length at most 1) is written to the virtual axes
// (`horizontalAxis`, `verticalAxis`: "Horizontal" and "Vertical"), which game code reads
// through Input/VirtualInput from the next frame on. Lifting the finger returns both axes to 0.
// At rest the stick is drawn faintly at `restPosition` (0..1 inside its area).
//
// With mobileOnly (the default) it exists only in mobile mode (a phone, or --mobile): on
// desktop it switches its object off when it wakes up.
#pragma once

#include "engine/ui/graphic.h"
#include "engine/ui/pointer_handler.h"

#include <optional>
#include <string>

namespace engine {

class OnScreenJoystick : public Graphic, public PointerHandler {
 public:
  OnScreenJoystick() { color = {1, 1, 1, 0.35f}; }

  float movementRange = 110.0f;  // canvas units
  float deadZone = 0.0f;         // share of the range that still reads as 0
  std::string horizontalAxis = "Horizontal";
  std::string verticalAxis = "Vertical";
  Vector2 restPosition{0.28f, 0.3f};
  Color knobColor{1, 1, 1, 0.75f};
  bool mobileOnly = true;

  static constexpr const char* kTypeName = "OnScreenJoystick";
  static void reflect(TypeBuilder<OnScreenJoystick>& t);
  void awake() override;
  void onDisable() override;

  // The value last written to the axes.
  Vector2 value() const { return value_; }
  bool active() const { return pointerId_.has_value(); }

  bool acceptsPointer() const override { return isActiveAndEnabled(); }
  bool wantsImmediateDrag() const override { return true; }
  void onPointerDown(const PointerEvent& e) override;
  void onDrag(const PointerEvent& e) override;
  void onPointerUp(const PointerEvent& e) override;

  void populate(UiDrawList& list, const UiPlacement& p) override;

 private:
  void setValue(Vector2 v);
  Vector2 toLocal(Vector2 screen) const;

  std::optional<int> pointerId_;
  Vector2 center_;  // local units, where the base sits while held
  Vector2 knob_;    // local offset of the knob from the base
  Vector2 value_;
};

}  // namespace engine
