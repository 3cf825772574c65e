// SoliderEnemyAi: the rifle-firing soldier's behaviour. The soldier's health switches it off at
// death, so a dead soldier stops moving and firing. This part is the component the health
// holds; the soldier's patrol, aim and fire arrive with the soldier itself. Main thread only.
#pragma once

#include "engine/core/component.h"
#include "engine/core/reflection.h"

class SoliderEnemyAi : public engine::Behaviour {
 public:
  static void reflect(engine::TypeBuilder<SoliderEnemyAi>& t) {}
};
