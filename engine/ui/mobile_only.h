// MobileOnly: put it on a panel of touch controls (the joystick, the fire and jump buttons)
// to keep the whole panel only in mobile mode (a phone, or --mobile); on desktop the object
// switches itself off when it wakes up. `invert` does the opposite (desktop-only hints).
#pragma once

#include "engine/core/component.h"
#include "engine/core/reflection.h"

namespace engine {

class MobileOnly : public Component {
 public:
  bool invert = false;
  static constexpr const char* kTypeName = "MobileOnly";
  static void reflect(TypeBuilder<MobileOnly>& t);
  void awake() override;
};

}  // namespace engine
