/*
 * Drives the camera dip as two equal eased halves, one step per frame, publishing the current
 * depth through offset_.
 */
#include "engine/kit/landing_dip.h"

#include "engine/core/reflection.h"
#include "engine/core/time.h"
#include "engine/kit/fov_kick.h"

#include <algorithm>

namespace engine {

Routine LandingDip::dip() {
  float span = std::max(0.0001f, BobDuration);
  for (float t = 0.0f; t < span; t += Time::deltaTime()) {
    offset_ = BobAmount * easeInOut(t / span);
    co_await nextFrame();
  }
  for (float t = 0.0f; t < span; t += Time::deltaTime()) {
    offset_ = BobAmount * (1.0f - easeInOut(t / span));
    co_await nextFrame();
  }
  // Clears what the last eased step left over, so the camera returns to its exact height.
  offset_ = 0.0f;
}

void LandingDip::registerType() {
  TypeRegistry::instance().structure<LandingDip>("LandingDip", [](StructBuilder<LandingDip>& b) {
    b.field("BobDuration", &LandingDip::BobDuration).field("BobAmount", &LandingDip::BobAmount);
  });
}

}  // namespace engine
