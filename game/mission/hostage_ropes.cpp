/*
 * Switches off each listed rope object; an empty entry is logged and the loop goes on, so the
 * remaining ropes still disappear.
 */
#include "game/mission/hostage_ropes.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"

void HostageRopes::Untie() {
  for (engine::Ref<engine::GameObject>& rope : ropes) {
    if (engine::GameObject* object = rope.get()) {
      // Deactivated, not destroyed, so the entry still refers to its rope.
      object->setActive(false);
    } else {
      engine::Log::warning(
          "HostageRopes on '{}': a rope reference is empty; point it at a rope part of the prefab",
          gameObject().name());
    }
  }
}

void HostageRopes::reflect(engine::TypeBuilder<HostageRopes>& t) {
  t.field("ropes", &HostageRopes::ropes);
  t.op("Untie", &HostageRopes::Untie);
}
