// LandingDip: the short down-and-up camera dip after a landing. dip() is a routine that eases
// offset() from 0 to BobAmount in BobDuration seconds and back in the same time; the controller
// subtracts offset() from the camera height.
#pragma once

#include "engine/core/routine.h"

namespace engine {

struct LandingDip {
  float BobDuration = 0.15f;  // seconds down (and again up)
  float BobAmount = 0.1f;     // metres at the bottom of the dip

  Routine dip();
  float offset() const { return offset_; }

  static void registerType();

 private:
  float offset_ = 0.0f;
};

}  // namespace engine
