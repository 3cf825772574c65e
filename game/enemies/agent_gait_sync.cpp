/*
 * Links the agent and the animator in both directions each frame: the animator's current state
 * chooses the agent's top speed, and the agent's actual velocity then feeds the animator.
 */
#include "game/enemies/agent_gait_sync.h"

#include "engine/anim/animator.h"
#include "engine/nav/nav_mesh_agent.h"

void AgentGaitSync::awake() {
  if (!agent) agent = getComponent<engine::NavMeshAgent>();
  if (!animator) animator = getComponent<engine::Animator>();
}

void AgentGaitSync::lateUpdate() {
  engine::NavMeshAgent* a = agent.get();
  engine::Animator* anim = animator.get();
  if (!a || !anim) return;
  if (patrolSpeed > 0.0f) {
    // Must be read before the assignment below, which may put patrolSpeed into the same field; a
    // negative value means not read yet.
    if (baseSpeed_ < 0.0f) baseSpeed_ = a->speed;
    a->speed = anim->currentStateName() == patrolState ? patrolSpeed : baseSpeed_;
  }
  engine::Vector3 v = a->velocity();
  v.y = 0.0f;  // the stride is measured along the ground
  anim->setFloat("Speed", v.magnitude());
}

void AgentGaitSync::reflect(engine::TypeBuilder<AgentGaitSync>& t) {
  t.field("agent", &AgentGaitSync::agent);
  t.field("animator", &AgentGaitSync::animator);
  t.field("patrolState", &AgentGaitSync::patrolState);
  t.field("patrolSpeed", &AgentGaitSync::patrolSpeed);
}
