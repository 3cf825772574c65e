/*
 * Enters the mission's component types in the engine's type registry, one add call per type, with
 * engine::Behaviour named as the base. A new component of this group needs its header included
 * here and its own add line. Registration has to come before a lookup by name, such as the one in
 * triggerGameObject::carriesWalker, can find a type.
 */
#include "game/mission/mission_types.h"

#include "engine/core/reflection.h"
#include "game/mission/ammo_reward.h"
#include "game/mission/healing_reward.h"
#include "game/mission/hostage2_spawn.h"
#include "game/mission/hostage4_spawn_trigger.h"
#include "game/mission/hostage_ai_detection.h"
#include "game/mission/hostage_detect.h"
#include "game/mission/hostage_radar.h"
#include "game/mission/hostage_ropes.h"
#include "game/mission/hostage_spawn.h"
#include "game/mission/hostage_spawn_trigger.h"
#include "game/mission/level_trigger.h"
#include "game/mission/map_visible.h"
#include "game/mission/minimap_follow.h"
#include "game/mission/path_finding.h"
#include "game/mission/victory_screen.h"

void registerMissionTypes() {
  // Bound by reference, so the additions go into the shared registry and not into a copy.
  auto& r = engine::TypeRegistry::instance();
  r.add<HostageDetect, engine::Behaviour>();
  r.add<levelTrigger, engine::Behaviour>();
  r.add<HostageAIDetection, engine::Behaviour>();
  r.add<HostageSpawn, engine::Behaviour>();
  r.add<Hostage2Spawn, engine::Behaviour>();
  r.add<HostageSpawnTrigger, engine::Behaviour>();
  r.add<Hostage4SpawnTrigger, engine::Behaviour>();
  r.add<HostageRadar, engine::Behaviour>();
  r.add<MapVisible, engine::Behaviour>();
  r.add<MinimapFollow, engine::Behaviour>();
  r.add<PathFinding, engine::Behaviour>();
  r.add<Ammo_Reward, engine::Behaviour>();
  r.add<Healing_Reward, engine::Behaviour>();
  r.add<VictoryScreen, engine::Behaviour>();
  r.add<HostageRopes, engine::Behaviour>();
}
