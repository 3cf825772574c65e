/*
 * Switches a panel object on and off and, except on mobile, freezes or restores the mouse look
 * with it. Toggle takes its direction from the panel's own active flag, so buttons and the key
 * agree however the panel was last changed.
 */
#include "game/shop/hud_panel.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/input/input.h"
#include "engine/input/key.h"
#include "game/common/device_manager.h"
#include "game/player/character_movement.h"

using namespace engine;

void HudPanel::Open() {
  GameObject& p = *panel;
  p.setActive(true);
  // A scene without a CharacterMovement still opens the panel; only the look change is skipped.
  if (!Device_Manager::isMobilePlatform())
    if (CharacterMovement* look = CharacterMovement::Instance.get().get()) look->mouseSensiOFF();
}

void HudPanel::Close() {
  GameObject& p = *panel;
  p.setActive(false);
  if (!Device_Manager::isMobilePlatform())
    if (CharacterMovement* look = CharacterMovement::Instance.get().get()) look->mouseSensiON();
}

void HudPanel::Toggle() {
  if (panel->activeSelf())
    Close();
  else
    Open();
}

void HudPanel::update() {
  if (toggleKey.empty() || Device_Manager::isMobilePlatform()) return;
  // The name is looked up each frame, so a toggleKey changed while running takes effect.
  // warnedKey_ keeps a bad name from logging every frame.
  const auto key = keyFromName(toggleKey);
  if (!key) {
    if (!warnedKey_)
      Log::warning(
          "HudPanel on '{}': toggleKey '{}' is not a key name (try \"B\"); the panel opens by its button "
          "only",
          gameObject().name(), toggleKey);
    warnedKey_ = true;
    return;
  }
  if (Input::getKeyDown(*key)) Toggle();
}

void HudPanel::reflect(TypeBuilder<HudPanel>& t) {
  t.field("panel", &HudPanel::panel);
  t.field("toggleKey", &HudPanel::toggleKey);
  t.op("Open", &HudPanel::Open);
  t.op("Close", &HudPanel::Close);
  t.op("Toggle", &HudPanel::Toggle);
}
