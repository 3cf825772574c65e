/*
 * Turns the entry of a collider tagged Player into switching on the linked HostageSpawn, whose
 * start() launches the routine that places hostages.
 */
#include "game/mission/hostage4_spawn_trigger.h"

#include "engine/physics/collider.h"
#include "game/mission/hostage_spawn.h"

void Hostage4SpawnTrigger::onTriggerEnter(engine::Collider& other) {
  if (other.compareTag("Player")) hostageSpawn->setEnabled(true);
}

void Hostage4SpawnTrigger::reflect(engine::TypeBuilder<Hostage4SpawnTrigger>& t) {
  t.field("hostageSpawn", &Hostage4SpawnTrigger::hostageSpawn);
}
