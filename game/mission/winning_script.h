// WinningScript: a marker component with no behaviour; levels place it on the object that
// stands for the way out, so tools and tests can find it by type.
#pragma once

#include "engine/core/component.h"
#include "engine/core/reflection.h"

class WinningScript : public engine::Behaviour {
 public:
  static constexpr const char* kTypeName = "WinningScript";
  static void reflect(engine::TypeBuilder<WinningScript>&) {}
};
