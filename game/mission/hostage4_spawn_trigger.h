// Hostage4SpawnTrigger: the trigger volume that starts a HostageSpawn. When the player walks in, it switches
// the spawner on; a spawner that is already on stays as it is, so its waves run once per level. Anything else
// walking in changes nothing. Main thread only.
#pragma once

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/reflection.h"

class HostageSpawn;

class Hostage4SpawnTrigger : public engine::Behaviour {
 public:
  engine::Ref<HostageSpawn> hostageSpawn;

  void onTriggerEnter(engine::Collider& other) override;

  static constexpr const char* kTypeName = "Hostage4SpawnTrigger";
  static void reflect(engine::TypeBuilder<Hostage4SpawnTrigger>& t);
};
