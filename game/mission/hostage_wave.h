// Shared steps of the two hostage spawners (HostageSpawn, Hostage2Spawn): checking that a
// spawner has what a wave needs, and placing one copy of a hostage template and handing it to
// the minimap radar. A spawner with a missing template or an inverted spawn rectangle logs one
// error and places nothing, rather than copying nothing or spawning outside the level.
#pragma once

#include "engine/core/ref.h"
#include "engine/math/vector3.h"

#include <initializer_list>
#include <string_view>

namespace engine {
class Behaviour;
class GameObject;
}  // namespace engine
class HostageRadar;

struct HostageTemplateSlot {
  std::string_view field;
  const engine::Ref<engine::GameObject>* slot;
};

// The spawn rectangle: x from bottomLeftX to upperRightX (upper excluded), z the same.
struct HostageSpawnArea {
  int bottomLeftX = 0;
  int upperRightX = 0;
  int bottomLeftZ = 0;
  int upperRightZ = 0;
};

// True when every template is set and the rectangle is not inverted; otherwise logs one error
// naming the spawner, its object and what to fix, and returns false.
bool hostageWaveReady(const engine::Behaviour& spawner, std::string_view typeName,
                      std::initializer_list<HostageTemplateSlot> templates, const HostageSpawnArea& area);

// A copy of `hostageTemplate` at `position` with no rotation, switched on, and appended to the
// radar's hostages (a missing radar is skipped: the minimap just does not show it).
engine::GameObject* placeHostage(const engine::GameObject& hostageTemplate, const engine::Vector3& position,
                                 HostageRadar* radar);
