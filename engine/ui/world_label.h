// WorldLabel: a text of a screen-space canvas that floats over a point of the world — the name
// tags over the sandbox's devices, enemies and pickups. It sits on a UI object (a child of a
// Canvas, with a Text) and, every frame after the game has moved things, puts that object where
// `target` (plus `offset`) appears through the main camera; without a target, `offset` is the
// point in the world (labels for the labyrinth's markers, which have no id to refer to). Behind the camera or
// farther than `maxDistance` the label's graphics are hidden. Main thread; the canvas lays it out as usual.
#pragma once

#include "engine/core/component.h"
#include "engine/core/reflection.h"
#include "engine/math/vector3.h"

namespace engine {

class WorldLabel : public Behaviour {
 public:
  Ref<Transform> target;
  Vector3 offset{0.0f, 2.2f, 0.0f};  // metres from the target's origin, or a world point
  float maxDistance = 30.0f;         // metres from the camera

  static constexpr const char* kTypeName = "WorldLabel";
  static void reflect(TypeBuilder<WorldLabel>& t);
  void lateUpdate() override;

 private:
  void show(bool visible);
  bool shown_ = true;
};

}  // namespace engine
