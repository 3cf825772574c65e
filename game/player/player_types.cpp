/*
 * Enters the player's component types in the engine's shared type registry, each with
 * engine::Behaviour as its base, so that one call of registerPlayerTypes covers movement, touch
 * and camera look, and the damage marker.
 */
#include "game/player/player_types.h"

#include "engine/core/reflection.h"
#include "game/player/character_movement.h"
#include "game/player/damage_direction_marker.h"
#include "game/player/look_components.h"
#include "game/player/panel_look_release.h"

void registerPlayerTypes() {
  auto& r = engine::TypeRegistry::instance();
  r.add<CharacterMovement, engine::Behaviour>();
  r.add<Mobile_TouchInput, engine::Behaviour>();
  r.add<Touch_Input, engine::Behaviour>();
  r.add<TouchMovement, engine::Behaviour>();
  r.add<CameraRotator, engine::Behaviour>();
  r.add<PanelLookRelease, engine::Behaviour>();
  r.add<DamageDirectionMarker, engine::Behaviour>();
}
