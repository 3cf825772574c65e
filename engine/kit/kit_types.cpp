#include "engine/kit/kit_types.h"

#include "engine/kit/fov_kick.h"
#include "engine/kit/head_bob.h"
#include "engine/kit/landing_dip.h"

namespace engine {

void registerKitTypes() {
  FovKick::registerType();
  HeadBob::registerType();
  LandingDip::registerType();
}

}  // namespace engine
