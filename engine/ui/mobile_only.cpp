/*
 * Decides once, on waking, whether its object stays active: it is switched off when mobile mode
 * equals invert.
 */
#include "engine/ui/mobile_only.h"

#include "engine/core/game_object.h"
#include "engine/ui/ui_system.h"

namespace engine {

void MobileOnly::reflect(TypeBuilder<MobileOnly>& t) { t.field("invert", &MobileOnly::invert); }

void MobileOnly::awake() {
  bool show = UiSystem::mobileMode() != invert;
  if (!show) gameObject().setActive(false);
}

}  // namespace engine
