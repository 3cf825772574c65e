// GateOpening: a gate with a sensor. Anything that enters the sensor's trigger volume (the
// player, an enemy, a thrown object: the tag is not tested) sets "OpenGate" on the gate's
// animator and hides the gate's message panel. Main thread only.
#pragma once

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/reflection.h"

namespace engine {
class Animator;
class GameObject;
}  // namespace engine

class GateOpening : public engine::Behaviour {
 public:
  engine::Ref<engine::Animator> Gate;
  engine::Ref<engine::GameObject> MsgUI;

  void onTriggerEnter(engine::Collider& other) override;

  static constexpr const char* kTypeName = "GateOpening";
  static void reflect(engine::TypeBuilder<GateOpening>& t);
};
