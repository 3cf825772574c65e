// PaintMarkStyle: gives each paint mark its own look. The mark template carries one decal per
// shape (arrow, cross, ring), all switched off; when a mark is made, this switches one shape on
// and tints it with one of the colours, both drawn from the game's seeded random numbers, so
// marks along a route tell apart at a glance and a replay paints the same marks.
//
// Sits on the root of the spray marker's mark template. Main thread only.
#pragma once

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/reflection.h"
#include "engine/math/color.h"

#include <vector>

namespace engine {
class GameObject;
}

class PaintMarkStyle : public engine::Behaviour {
 public:
  std::vector<engine::Ref<engine::GameObject>> shapes;  // each with a Decal
  std::vector<engine::Color> colors;

  void awake() override;

  static constexpr const char* kTypeName = "PaintMarkStyle";
  static void reflect(engine::TypeBuilder<PaintMarkStyle>& t);
};
