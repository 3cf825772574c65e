// VirtualButton: an on-screen button that holds a named virtual button ("Jump", "Sprint",
// "Fire", "Reload", "Grenade", "Spray", "Pistol", "Rifle", "Sniper", "Buy"...) down while a
// finger is on it; game code reads it with VirtualInput::getButton / getButtonDown /
// getButtonUp from the next frame on. It draws with the graphics on its object (an Image, a
// label); pressing tints its graphic with `pressedColor`. Several fingers on one button keep it
// down until the last one lifts.
//
// With mobileOnly (the default) it exists only in mobile mode: on desktop it switches its
// object off when it wakes up.
#pragma once

#include "engine/core/component.h"
#include "engine/core/reflection.h"
#include "engine/math/color.h"
#include "engine/ui/pointer_handler.h"

#include <string>

namespace engine {

class VirtualButton : public Component, public PointerHandler {
 public:
  std::string buttonName;
  Color pressedColor{0.75f, 0.75f, 0.75f, 1.0f};
  bool mobileOnly = true;

  static constexpr const char* kTypeName = "VirtualButton";
  static void reflect(TypeBuilder<VirtualButton>& t);
  void awake() override;
  void onDisable() override;

  bool held() const { return fingers_ > 0; }

  bool acceptsPointer() const override { return isActiveAndEnabled(); }
  void onPointerDown(const PointerEvent& e) override;
  void onPointerUp(const PointerEvent& e) override;

 private:
  void setTint(bool pressed);
  int fingers_ = 0;
};

}  // namespace engine
