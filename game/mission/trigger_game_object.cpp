/*
 * Decides by component type, not by tag, whether the object entering opens the door. carriesWalker
 * resolves the type name through the registry and tests the object's components against it; on a
 * match onTriggerEnter fires both animator triggers, and does so again on a later entry.
 */
#include "game/mission/trigger_game_object.h"

#include "engine/anim/animator.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/physics/collider.h"

bool triggerGameObject::carriesWalker(const engine::GameObject& object) {
  const engine::TypeRegistry& registry = engine::TypeRegistry::instance();
  const engine::TypeInfo* walker = registry.find(kWalkerType);
  // An unregistered walker type matches nothing, so the door stays shut.
  if (!walker) return false;
  for (const auto& component : object.components()) {
    const engine::TypeInfo* type = registry.typeOf(*component);
    // The null check skips a component for which the registry has no type.
    if (type && type->isA(*walker)) return true;
  }
  return false;
}

void triggerGameObject::onTriggerEnter(engine::Collider& other) {
  if (!carriesWalker(other.gameObject())) return;
  engine::Log::info("Triggered Winning HUGE DOOR");
  DoorKey->setTrigger("DoorKey");
  OpenDoor->setTrigger("DoorOpen");
}

void triggerGameObject::reflect(engine::TypeBuilder<triggerGameObject>& t) {
  t.field("OpenDoor", &triggerGameObject::OpenDoor).field("DoorKey", &triggerGameObject::DoorKey);
}
