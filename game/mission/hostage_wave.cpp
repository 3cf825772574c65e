/*
 * Checks a spawner's setup and puts single hostages into the scene. hostageWaveReady has to come
 * first, because placeHostage takes its template by reference and has no check for an unset one.
 * Neither function keeps state: the result lives in the scene and in the radar's list.
 */
#include "game/mission/hostage_wave.h"

#include "engine/core/component.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/math/quaternion.h"
#include "game/mission/hostage_radar.h"

bool hostageWaveReady(const engine::Behaviour& spawner, std::string_view typeName,
                      std::initializer_list<HostageTemplateSlot> templates, const HostageSpawnArea& area) {
  for (const HostageTemplateSlot& t : templates) {
    // slot is a pointer to a Ref, so the dereference gives the Ref, which is false while no
    // template is set. The first unset one ends the check.
    if (*t.slot) continue;
    engine::Log::error("{} on '{}': {} is not set; assign a hostage template. No hostages are spawned",
                       typeName, spawner.gameObject().name(), t.field);
    return false;
  }
  // Equal edges pass: x 5..5 is accepted, x 5..4 is refused.
  if (area.upperRightX < area.bottomLeftX || area.upperRightZ < area.bottomLeftZ) {
    engine::Log::error(
        "{} on '{}': the spawn area is empty (x {}..{}, z {}..{}); upperRight_xLine and upperRight_zLine "
        "must not be "
        "below bottomLeft_xLine and bottomLeft_zLine. No hostages are spawned",
        typeName, spawner.gameObject().name(), area.bottomLeftX, area.upperRightX, area.bottomLeftZ,
        area.upperRightZ);
    return false;
  }
  return true;
}

engine::GameObject* placeHostage(const engine::GameObject& hostageTemplate, const engine::Vector3& position,
                                 HostageRadar* radar) {
  engine::GameObject* copy =
      engine::instantiate(hostageTemplate, position, engine::Quaternion::identity(), nullptr);
  // Null tells the caller that no copy was made; the radar is left untouched.
  if (!copy) return nullptr;
  // Templates kept in the level are switched off so they are never rescued themselves.
  copy->setActive(true);
  if (radar) radar->hostages.emplace_back(&copy->transform());
  return copy;
}
