/*
 * Switches on the linked spawner when a collider tagged Player enters; the field is called
 * hostageSpawn but holds a Hostage2Spawn.
 */
#include "game/mission/hostage_spawn_trigger.h"

#include "engine/physics/collider.h"
#include "game/mission/hostage2_spawn.h"

void HostageSpawnTrigger::onTriggerEnter(engine::Collider& other) {
  if (other.compareTag("Player")) hostageSpawn->setEnabled(true);
}

void HostageSpawnTrigger::reflect(engine::TypeBuilder<HostageSpawnTrigger>& t) {
  t.field("hostageSpawn", &HostageSpawnTrigger::hostageSpawn);
}
