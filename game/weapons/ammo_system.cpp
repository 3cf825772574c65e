/*
 * Holds the magazine and reserve counts and writes them to the label each frame. start() fills the
 * magazine without charging the reserve. Reload() only moves rounds between the two, so their sum
 * stays the same.
 */
#include "game/weapons/ammo_system.h"

#include "engine/audio/audio_clip.h"
#include "engine/ui/text.h"
#include "game/weapons/action_state_manager.h"
#include "game/weapons/hud_label.h"

#include <fmt/format.h>

void AmmoSystem::start() { currentAmmo = magSize; }

void AmmoSystem::update() { setLabelText(AmmoInfotext, fmt::format("{}/{}", currentAmmo, maxAmmo)); }

void AmmoSystem::Reload() {
  // With magSize 30, 12/90 becomes 30/72.
  if (maxAmmo >= magSize) {
    // The rounds left in the magazine go back to the reserve with it.
    maxAmmo = maxAmmo + currentAmmo - magSize;
    // Set last, since the reserve sum above needs the old count.
    currentAmmo = magSize;
  } else if (maxAmmo <= 0) {
    return;
  } else {
    const int total = maxAmmo + currentAmmo;
    // With magSize 30, 20/15 totals 35 and becomes 30/5, while 10/15 totals 25 and becomes 25/0.
    if (total > magSize) {
      currentAmmo = magSize;
      maxAmmo = total - magSize;
    } else {
      currentAmmo = total;
      maxAmmo = 0;
    }
  }
}

void AmmoSystem::reflect(engine::TypeBuilder<AmmoSystem>& t) {
  t.field("magSize", &AmmoSystem::magSize);
  t.field("maxAmmo", &AmmoSystem::maxAmmo);
  t.field("currentAmmo", &AmmoSystem::currentAmmo);
  t.field("magIn", &AmmoSystem::magIn);
  t.field("magOut", &AmmoSystem::magOut);
  t.field("releaseStock", &AmmoSystem::releaseStock);
  t.field("AmmoInfotext", &AmmoSystem::AmmoInfotext);
  t.field("stateManager", &AmmoSystem::stateManager);
  t.op("Reload", &AmmoSystem::Reload);
}
