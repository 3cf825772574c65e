// DemoTracer: the tracer round of the demo labyrinth (assets/scenes/demo_labyrinth.json). It
// flies its object from `from` to `to` at `speed` m/s, waits `pause` seconds, and again, and
// switches a TrailRenderer on the same object on only while flying. Registered with the level
// types; the scene file sets its fields.
#pragma once

#include "engine/core/component.h"
#include "engine/core/reflection.h"
#include "engine/math/vector3.h"

namespace engine {

class DemoTracer : public Behaviour {
 public:
  Vector3 from;
  Vector3 to;
  float speed = 45.0f;
  float pause = 0.4f;
  float phase = 0.0f;  // seconds added to the clock, to pick where the first shot is

  void update() override;
  static constexpr const char* kTypeName = "DemoTracer";
  static void reflect(TypeBuilder<DemoTracer>& t);
};

}  // namespace engine
