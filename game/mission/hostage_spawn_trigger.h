// HostageSpawnTrigger: the trigger volume that starts a Hostage2Spawn. When the player walks in, it switches
// the spawner on; a spawner that is already on stays as it is, so its waves run once per level. Anything else
// walking in changes nothing. Main thread only.
#pragma once

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/reflection.h"

class Hostage2Spawn;

class HostageSpawnTrigger : public engine::Behaviour {
 public:
  engine::Ref<Hostage2Spawn> hostageSpawn;

  void onTriggerEnter(engine::Collider& other) override;

  static constexpr const char* kTypeName = "HostageSpawnTrigger";
  static void reflect(engine::TypeBuilder<HostageSpawnTrigger>& t);
};
