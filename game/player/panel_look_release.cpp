/*
 * Turns the showing and hiding of a panel into switching the mouse look off and on at the shared
 * CharacterMovement.
 */
#include "game/player/panel_look_release.h"

#include "engine/core/game_object.h"
#include "game/common/device_manager.h"
#include "game/player/character_movement.h"

namespace {

// Null on phones or when no controller is registered, and both callers then do nothing. It is
// looked up on each call because the controller may have gone by the time the panel hides.
CharacterMovement* desktopLook() {
  if (Device_Manager::isMobilePlatform()) return nullptr;
  return CharacterMovement::Instance.get().get();
}

}  // namespace

void PanelLookRelease::onEnable() {
  if (CharacterMovement* look = desktopLook()) look->mouseSensiOFF();
}

void PanelLookRelease::onDisable() {
  if (CharacterMovement* look = desktopLook()) look->mouseSensiON();
}

void PanelLookRelease::Close() {
  engine::GameObject* target = panel.get();
  if (!target) target = &gameObject();
  target->setActive(false);
}

void PanelLookRelease::reflect(engine::TypeBuilder<PanelLookRelease>& t) {
  t.field("panel", &PanelLookRelease::panel);
  t.op("Close", &PanelLookRelease::Close);
}
