/*
 * Shows one window and swaps its panels, keeping the tab buttons' colours in step. Opening and
 * switching both end in ShowTab, which stores the index and rewrites every panel and tab from it,
 * so the tab that was open before needs no separate undoing. Whether the menu is open is not
 * stored: isOpen reads it from the window object's active flag.
 */
#include "game/settings/options_menu.h"

#include "engine/core/game_object.h"
#include "engine/input/input.h"
#include "engine/ui/button.h"
#include "engine/ui/graphic.h"
#include "game/settings/control_bindings.h"

#include <algorithm>

void OptionsMenu::start() {
  // A window already active in the scene keeps the currentTab it was given; openAtStart goes
  // through Open, which goes to tab 0.
  if (openAtStart)
    Open();
  else if (engine::GameObject* w = window.get(); w && w->activeSelf())
    ShowTab(currentTab);
}

void OptionsMenu::update() {
  // The press that opened the window, or one being captured as a binding, must not also close it,
  // so Cancel is not read in this update. The flag lasts until the next update, even if the window
  // was closed meanwhile.
  if (!isOpen() || openedThisFrame_ || ControlBindings::capturing()) {
    openedThisFrame_ = false;
    return;
  }
  if (engine::Input::getButtonDown("Cancel")) Close();
}

bool OptionsMenu::isOpen() const {
  const engine::GameObject* w = window.get();
  return w && w->activeSelf();
}

void OptionsMenu::Open() {
  if (engine::GameObject* w = window.get()) w->setActive(true);
  openedThisFrame_ = true;
  ShowTab(0);
}

void OptionsMenu::Close() {
  if (engine::GameObject* w = window.get()) w->setActive(false);
}

void OptionsMenu::ShowTab(int index) {
  // With three panels only 0 to 2 pass; any other index leaves the shown tab as it was.
  if (index < 0 || index >= static_cast<int>(panels.size())) return;
  currentTab = index;
  for (int i = 0; i < static_cast<int>(panels.size()); ++i)
    if (engine::GameObject* p = panels[i].get()) p->setActive(i == index);
  for (int i = 0; i < static_cast<int>(tabs.size()); ++i) {
    engine::Button* tab = tabs[i].get();
    if (!tab) continue;
    // The tab's colour is its tint (its image is white), so hover and press get shades of that
    // colour: the near-white default hover would turn a hovered tab white under its white label.
    const engine::Color c =
        i == index ? engine::Color{0.85f, 0.0f, 0.24f, 1.0f} : engine::Color{0.22f, 0.23f, 0.27f, 1.0f};
    auto shade = [&c](float f) {
      // Clamped because a factor above 1 could push a channel past full; alpha is kept. The open
      // tab's red goes from 0.85 to 0.952 on hover, a closed tab's blue from 0.27 to 0.405.
      return engine::Color{std::min(1.0f, c.r * f), std::min(1.0f, c.g * f), std::min(1.0f, c.b * f), c.a};
    };
    tab->normalColor = c;
    tab->highlightedColor = i == index ? shade(1.12f) : shade(1.5f);
    tab->pressedColor = shade(0.8f);
    tab->refreshTint();
  }
}

void OptionsMenu::reflect(engine::TypeBuilder<OptionsMenu>& t) {
  t.field("window", &OptionsMenu::window);
  t.field("panels", &OptionsMenu::panels);
  t.field("tabs", &OptionsMenu::tabs);
  t.field("currentTab", &OptionsMenu::currentTab);
  t.field("openAtStart", &OptionsMenu::openAtStart);
  t.op("Open", &OptionsMenu::Open);
  t.op("Close", &OptionsMenu::Close);
  t.op("ShowTab", &OptionsMenu::ShowTab);
}
