/*
 * Runs a reveal as two timed routines that share two flags. MAPVisible() starts
 * MAPButton_Available, which hides the button, sets isMapping and starts MAPVisible_Off; one
 * routine then waits out the cool-down while the other waits to hide the map. isMapping blocks a
 * new reveal, isMappingButton_Used does not.
 */
#include "game/mission/map_visible.h"

#include "engine/core/game_object.h"
#include "engine/input/input.h"
#include "game/common/device_manager.h"

void MapVisible::awake() { Instance = this; }

void MapVisible::update() {
  if (!Device_Manager::isMobilePlatform() && engine::Input::getKeyDown(engine::Key::M)) MAPVisible();
}

void MapVisible::MAPVisible() {
  if (isMapping) return;
  // Has to be set before the routine starts, which returns at once when it is false.
  isMappingButton_Used = true;
  Map->setActive(true);
  startRoutine(MAPButton_Available());
}

engine::Routine MapVisible::MAPButton_Available() {
  if (!isMappingButton_Used) co_return;
  mapButton->setActive(false);
  isMapping = true;
  // Needs isMapping to be true already, or the routine would end without hiding the map. With the
  // defaults the map goes after 50 s and the button returns after 100 s.
  startRoutine(MAPVisible_Off());
  co_await engine::wait(mapButton_availableTime);
  mapButton->setActive(true);
  isMappingButton_Used = false;
}

engine::Routine MapVisible::MAPVisible_Off() {
  if (!isMapping) co_return;
  co_await engine::wait(mapVisible_offTime);
  Map->setActive(false);
  isMapping = false;
}

void MapVisible::reflect(engine::TypeBuilder<MapVisible>& t) {
  t.field("mapVisible_offTime", &MapVisible::mapVisible_offTime)
      .field("mapButton_availableTime", &MapVisible::mapButton_availableTime)
      .field("isMapping", &MapVisible::isMapping)
      .field("isMappingButton_Used", &MapVisible::isMappingButton_Used)
      .field("Map", &MapVisible::Map)
      .field("mapButton", &MapVisible::mapButton);
  t.op("MAPVisible", &MapVisible::MAPVisible);
}
