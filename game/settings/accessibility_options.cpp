/*
 * Connects the accessibility controls to the stored settings. start() fills the controls from
 * AccessibilitySettings; after that each Set operation stores the new value, passes it to the live
 * components that keep their own copy, and saves the preferences. Rebinding takes two steps:
 * ListenForQuickTurnKey() raises a flag, and update() then waits for the next key press.
 */
#include "game/settings/accessibility_options.h"

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/reflection.h"
#include "engine/input/input.h"
#include "engine/input/key.h"
#include "engine/storage/prefs.h"
#include "engine/ui/dropdown.h"
#include "engine/ui/text.h"
#include "engine/ui/toggle.h"
#include "game/player/quick_turn.h"
#include "game/settings/accessibility_captions.h"
#include "game/settings/accessibility_settings.h"
#include "game/settings/accessibility_text_size.h"
#include "game/settings/touch_layout_applier.h"

#include <algorithm>

using namespace engine;

void AccessibilityOptions::reflect(TypeBuilder<AccessibilityOptions>& t) {
  t.field("captionsToggle", &AccessibilityOptions::captionsToggle)
      .field("textSizeDropdown", &AccessibilityOptions::textSizeDropdown)
      .field("aimSlowdownToggle", &AccessibilityOptions::aimSlowdownToggle)
      .field("quickTurnKeyText", &AccessibilityOptions::quickTurnKeyText)
      .field("layoutEditorPanel", &AccessibilityOptions::layoutEditorPanel)
      .field("listeningForKey", &AccessibilityOptions::listeningForKey);
  t.op("SetCaptions", &AccessibilityOptions::SetCaptions)
      .op("SetTextSize", &AccessibilityOptions::SetTextSize)
      .op("SetAimSlowdown", &AccessibilityOptions::SetAimSlowdown)
      .op("ListenForQuickTurnKey", &AccessibilityOptions::ListenForQuickTurnKey)
      .op("OpenLayoutEditor", &AccessibilityOptions::OpenLayoutEditor)
      .op("CloseLayoutEditor", &AccessibilityOptions::CloseLayoutEditor);
}

void AccessibilityOptions::start() {
  // Set without notification, so that showing the stored value does not count as a change by the
  // player.
  if (Toggle* t = captionsToggle.get()) t->setIsOnWithoutNotify(AccessibilitySettings::captions());
  if (Toggle* t = aimSlowdownToggle.get()) t->setIsOnWithoutNotify(AccessibilitySettings::aimSlowdown());
  if (Dropdown* d = textSizeDropdown.get()) {
    int p = AccessibilitySettings::textSizePercent();
    // 150 percent selects entry 2, 125 entry 1 and anything else entry 0. SetTextSize() turns the
    // index back into a percentage, so both must keep the same order.
    d->setValueWithoutNotify(p == 150 ? 2 : p == 125 ? 1 : 0);
  }
  showKey();
}

void AccessibilityOptions::showKey() {
  if (Text* t = quickTurnKeyText.get())
    t->setText(listeningForKey ? std::string("...") : AccessibilitySettings::quickTurnKey());
}

void AccessibilityOptions::update() {
  if (!listeningForKey || !Input::anyKeyDown()) return;
  // Scans in the order of the enum, so of two keys pressed in one frame the lower value wins.
  for (int k = 0; k < kKeyCount; ++k) {
    Key key = static_cast<Key>(k);
    if (key == Key::None || !Input::getKeyDown(key)) continue;
    listeningForKey = false;
    // Escape cancels the rebinding instead of taking the pause key.
    if (key != Key::Escape) {
      std::string name(keyName(key));
      // Stored directly as well, since the scene may hold no QuickTurn to do it through SetKey().
      AccessibilitySettings::setQuickTurnKey(name);
      for (QuickTurn* q : Engine::require().findObjectsOfType<QuickTurn>()) q->SetKey(name);
      Prefs::save();
    }
    // The flag is already down, so this replaces the dots with the key name, which is the old one
    // after Escape.
    showKey();
    return;
  }
}

void AccessibilityOptions::SetCaptions(bool on) {
  AccessibilitySettings::setCaptions(on);
  for (Captions* c : Engine::require().findObjectsOfType<Captions>(true)) c->SetEnabled(on);
  Prefs::save();
}

void AccessibilityOptions::SetTextSize(int index) {
  // The clamp keeps the table access in range: an index of 5 is read as 2, and -1 as 0.
  const int percent = AccessibilitySettings::kTextSizes[std::clamp(index, 0, 2)];
  AccessibilitySettings::setTextSizePercent(percent);
  for (TextSize* t : Engine::require().findObjectsOfType<TextSize>(true)) t->SetPercent(percent);
  Prefs::save();
}

void AccessibilityOptions::SetAimSlowdown(bool on) {
  // No component is told here; only the stored value changes.
  AccessibilitySettings::setAimSlowdown(on);
  Prefs::save();
}

void AccessibilityOptions::ListenForQuickTurnKey() {
  listeningForKey = true;
  showKey();
}

void AccessibilityOptions::OpenLayoutEditor() {
  if (GameObject* p = layoutEditorPanel.get()) p->setActive(true);
}

void AccessibilityOptions::CloseLayoutEditor() {
  if (GameObject* p = layoutEditorPanel.get()) p->setActive(false);
  // A HUD in the same scene (the pause menu's options) takes the saved layout at once.
  for (TouchLayoutApplier* a : Engine::require().findObjectsOfType<TouchLayoutApplier>()) a->Apply();
}
