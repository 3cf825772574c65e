// AgentGaitSync: keeps an enemy's feet on the ground. Every frame (late, after the navigation
// step has moved the agent) it writes the agent's speed in m/s to the float "Speed" of the
// enemy's animator; the controller's walk and run states play at that speed divided by the
// clip's stride (metres per cycle), so the planted foot moves with the ground at any pace,
// speeding up, braking or strolling between waypoints. Content glue for the skeleton prefab;
// no game rule depends on it. Main thread only.
#pragma once

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/reflection.h"

namespace engine {
class Animator;
class NavMeshAgent;
}  // namespace engine

class AgentGaitSync : public engine::Behaviour {
 public:
  engine::Ref<engine::NavMeshAgent> agent;  // taken from the same object when empty
  engine::Ref<engine::Animator> animator;   // taken from the same object when empty

  void awake() override;
  void lateUpdate() override;

  static void reflect(engine::TypeBuilder<AgentGaitSync>& t);
};
