// LooATPLayer: turns its object to look straight at `thePlayer` every frame, pitch included.
// Soldiers carry it on their root to aim (SoliderEnemyAi fires along the facing it leaves); the
// soldier's health switches it off at death, so a dead soldier stops turning. With no target it
// does nothing. Main thread only.
#pragma once

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/reflection.h"

class LooATPLayer : public engine::Behaviour {
 public:
  engine::Ref<engine::Transform> thePlayer;

  void update() override;

  static constexpr const char* kTypeName = "LooATPLayer";
  static void reflect(engine::TypeBuilder<LooATPLayer>& t);
};
