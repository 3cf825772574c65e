/*
 * Keeps one rig of the rack active and feeds the burst rifle its trigger. Number keys and outside
 * callers both go through Select, which sets current; update then compares current with burstRig
 * to decide whether the left mouse button counts as "Fire".
 */
#include "game/weapons/range_rig_selector.h"

#include "engine/anim/animator.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/input/input.h"
#include "engine/input/virtual_input.h"
#include "engine/ui/text.h"
#include "game/common/device_manager.h"

#include <fmt/format.h>

using namespace engine;

void RangeRigSelector::start() { Select(current); }

void RangeRigSelector::Select(int index) {
  // A bad index leaves current, the active rig and the label as they were.
  if (index < 0 || index >= static_cast<int>(rigs.size())) {
    Log::warning("RangeRigSelector on '{}': no rig {} (the rack holds {})", name(), index, rigs.size());
    return;
  }
  current = index;
  for (int i = 0; i < static_cast<int>(rigs.size()); ++i)
    if (GameObject* rig = rigs[i].get()) rig->setActive(i == index);
  if (Text* label = rigLabel.get())
    label->text =
        fmt::format("[{}] {}", index + 1, index < static_cast<int>(rigNames.size()) ? rigNames[index] : "");
}

void RangeRigSelector::update() {
  constexpr Key kKeys[] = {Key::Alpha1, Key::Alpha2, Key::Alpha3, Key::Alpha4, Key::Alpha5,
                           Key::Alpha6, Key::Alpha7, Key::Alpha8, Key::Alpha9};
  // The limit of 9 keeps i inside kKeys; further rigs are reachable only through Select.
  for (int i = 0; i < static_cast<int>(rigs.size()) && i < 9; ++i)
    if (Input::getKeyDown(kKeys[i])) Select(i);

  const bool burst = current == burstRig;
  const bool trigger =
      burst && !Device_Manager::isMobilePlatform() && Input::getMouseButton(MouseButton::Left);
  // Sends only changes to the virtual button. Switching away from the burst rig with the mouse
  // held makes trigger false, so the button is released here.
  if (trigger != pressingFire_) {
    if (trigger)
      VirtualInput::setButtonDown("Fire");
    else
      VirtualInput::setButtonUp("Fire");
    pressingFire_ = trigger;
  }
  // Also reads the virtual button, so an on-screen press animates the arms where the mouse is
  // ignored.
  if (Animator* arms = burstArms.get(); arms && burst)
    arms->setBool("isShooting", trigger || VirtualInput::getButton("Fire"));
}

void RangeRigSelector::reflect(TypeBuilder<RangeRigSelector>& t) {
  t.field("rigs", &RangeRigSelector::rigs);
  t.field("rigNames", &RangeRigSelector::rigNames);
  t.field("current", &RangeRigSelector::current);
  t.field("burstRig", &RangeRigSelector::burstRig);
  t.field("burstArms", &RangeRigSelector::burstArms);
  t.field("rigLabel", &RangeRigSelector::rigLabel);
  t.op("Select", &RangeRigSelector::Select);
}
