/*
 * Chases whatever target the detection announces. awake() subscribes, the callback stores the
 * target, and update() does nothing until one is stored; onDestroy() gives the subscription back.
 */
#include "game/enemies/enemy_movement.h"

#include "engine/anim/animator.h"
#include "engine/nav/nav_mesh_agent.h"
#include "game/enemies/player_detection.h"

void EnemyMovement::awake() {
  playerDetection = getComponent<PlayerDetection>();
  navMeshAgent = getComponent<engine::NavMeshAgent>();
  animator = getComponentInChildren<engine::Animator>();
  if (PlayerDetection* detection = playerDetection.get()) {
    // The callback holds a Ref and resolves it on each call, so an announcement that finds this
    // component gone does nothing.
    engine::Ref<EnemyMovement> self(this);
    subscription_ = detection->subscribeOnPlayer([self](engine::Transform& t) {
      if (EnemyMovement* m = self.get()) m->PlayerDetection_OnPlayer(t);
    });
  }
}

void EnemyMovement::onDestroy() {
  if (PlayerDetection* detection = playerDetection.get()) detection->unsubscribeOnPlayer(subscription_);
}

void EnemyMovement::update() {
  engine::Transform* goal = target.get();
  if (!goal) return;
  engine::NavMeshAgent* agent = navMeshAgent.get();
  if (!agent) return;
  // The destination is sent only to an active agent, for instance not after a death has disabled
  // it, while "Speed" is still written so the animation follows the agent's velocity.
  if (agent->isActiveAndEnabled()) agent->setDestination(goal->position());
  if (engine::Animator* a = animator.get()) a->setFloat("Speed", agent->velocity().magnitude());
}

void EnemyMovement::reflect(engine::TypeBuilder<EnemyMovement>& t) {
  t.field("playerDetection", &EnemyMovement::playerDetection);
  t.field("navMeshAgent", &EnemyMovement::navMeshAgent);
  t.field("animator", &EnemyMovement::animator);
  t.field("target", &EnemyMovement::target);
}
