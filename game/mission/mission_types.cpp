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
  auto& r = engine::TypeRegistry::instance();
  r.add<HostageDetect, engine::Behaviour>("HostageDetect");
  r.add<levelTrigger, engine::Behaviour>("levelTrigger");
  r.add<HostageAIDetection, engine::Behaviour>("HostageAIDetection");
  r.add<HostageSpawn, engine::Behaviour>("HostageSpawn");
  r.add<Hostage2Spawn, engine::Behaviour>("Hostage2Spawn");
  r.add<HostageSpawnTrigger, engine::Behaviour>("HostageSpawnTrigger");
  r.add<Hostage4SpawnTrigger, engine::Behaviour>("Hostage4SpawnTrigger");
  r.add<HostageRadar, engine::Behaviour>("HostageRadar");
  r.add<MapVisible, engine::Behaviour>("MapVisible");
  r.add<MinimapFollow, engine::Behaviour>("MinimapFollow");
  r.add<PathFinding, engine::Behaviour>("PathFinding");
  r.add<Ammo_Reward, engine::Behaviour>("Ammo_Reward");
  r.add<Healing_Reward, engine::Behaviour>("Healing_Reward");
  r.add<VictoryScreen, engine::Behaviour>("VictoryScreen");
  r.add<HostageRopes, engine::Behaviour>("HostageRopes");
}
