// RemoveAfter: removes its object `seconds` of game time after it appears. The range's ejected
// cartridges carry it so a long burst does not pile brass up for ever. Main thread only.
#pragma once

#include "engine/core/component.h"
#include "engine/core/reflection.h"

class RemoveAfter : public engine::Behaviour {
 public:
  float seconds = 4.0f;

  void start() override;
  static constexpr const char* kTypeName = "RemoveAfter";
  static void reflect(engine::TypeBuilder<RemoveAfter>& t);
};
