// AgentGaitSync: keeps an enemy's feet on the ground. Every frame (late, after the navigation
// step has moved the agent) it writes the agent's speed in m/s to the float "Speed" of the
// enemy's animator; the controller's walk and run states play at that speed divided by the
// clip's stride (metres per cycle), so the planted foot moves with the ground at any pace,
// speeding up, braking or strolling between waypoints.
//
// A patrolling skeleton strolls: while the animator plays the state named by patrolState the
// agent's top speed is patrolSpeed, otherwise the speed the agent was given in the prefab (a
// patrolSpeed of 0 leaves the agent alone). Content glue for the skeleton prefab; no game rule
// depends on it. Main thread only.
#pragma once

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/reflection.h"

#include <string>

namespace engine {
class Animator;
class NavMeshAgent;
}  // namespace engine

class AgentGaitSync : public engine::Behaviour {
 public:
  engine::Ref<engine::NavMeshAgent> agent;  // taken from the same object when empty
  engine::Ref<engine::Animator> animator;   // taken from the same object when empty
  std::string patrolState = "Walking";
  float patrolSpeed = 0.0f;  // m/s while patrolling; 0 keeps the agent's own speed

  void awake() override;
  void lateUpdate() override;

  static constexpr const char* kTypeName = "AgentGaitSync";
  static void reflect(engine::TypeBuilder<AgentGaitSync>& t);

 private:
  float baseSpeed_ = -1.0f;  // the agent's own top speed, read on the first frame
};
