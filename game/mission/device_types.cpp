/*
 * Adds the level device components to the process-wide type registry, each with engine::Behaviour
 * as its base. The registry is fetched once and reused for the adds; a new device needs both its
 * header and an add line here.
 */
#include "game/mission/device_types.h"

#include "engine/core/reflection.h"
#include "game/mission/door_trigger_open.h"
#include "game/mission/gate_opening.h"
#include "game/mission/level_generator.h"
#include "game/mission/trigger_game_object.h"
#include "game/mission/triggered_msg.h"
#include "game/mission/winning_script.h"
#include "game/mission/winning_timer.h"

void registerDeviceTypes() {
  auto& r = engine::TypeRegistry::instance();
  r.add<DoorTriggerOpen, engine::Behaviour>();
  r.add<GateOpening, engine::Behaviour>();
  r.add<triggerGameObject, engine::Behaviour>();
  r.add<TriggeredMsg, engine::Behaviour>();
  r.add<WinningTimer, engine::Behaviour>();
  r.add<LevelGenerator, engine::Behaviour>();
  r.add<WinningScript, engine::Behaviour>();
}
