/*
 * Gathers the kit's registrations in one call, so its structures and the character behaviour can
 * be found by reflection.
 */
#include "engine/kit/kit_types.h"

#include "engine/core/reflection.h"
#include "engine/kit/fov_kick.h"
#include "engine/kit/head_bob.h"
#include "engine/kit/landing_dip.h"
#include "engine/kit/third_person_character.h"

namespace engine {

void registerKitTypes() {
  FovKick::registerType();
  HeadBob::registerType();
  LandingDip::registerType();
  TypeRegistry::instance().add<ThirdPersonCharacter, Behaviour>();
}

}  // namespace engine
