// LooATPLayer: turns a ranged enemy to face the player. The soldier's health switches it off at
// death, so a dead soldier stops turning. This part is the component the health holds; the
// turning arrives with the ranged attackers. Main thread only.
#pragma once

#include "engine/core/component.h"
#include "engine/core/reflection.h"

class LooATPLayer : public engine::Behaviour {
 public:
  static void reflect(engine::TypeBuilder<LooATPLayer>& t) {}
};
