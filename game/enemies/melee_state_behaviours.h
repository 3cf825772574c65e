// The melee enemy's brain, as the state behaviours of its animator controller
// (anim/melee_enemy.controller.json): each state carries one, the animator calls it on entering,
// on every animation step while the state plays, and on leaving, and the controller's
// transitions move the enemy between the states on the bools the behaviours set.
//
//   state     | behaviour          | every step
//   Idle      | IdleBehaviour      | after 5 s "isPetrolling" true; player within chaseRange:
//             |                    | "isRunning" true
//   Walking   | walkingBehaviour   | walks from waypoint to waypoint (children of the object
//             |                    | tagged "WayPoints", drawn at random); after 15 s
//             |                    | "isPetrolling" false; player within chaseRange: "isRunning"
//   Following | followingBehaviour | runs at the player; within 8 m "isAttacking" true
//   Attacking | attackingBehaviour | faces the player (pitch included); beyond 3 m
//             |                    | "isAttacking" false
//
// "The enemy" is the object carrying the Animator. Distances are straight lines in 3D. Leaving
// Walking or Following stops the agent where it stands. Each behaviour finds the object tagged
// "Player" on entering its state; without one it only counts its timer. A "WayPoints" object
// that is missing or has no children is logged once per enemy and the enemy stands in Walking.
// Registered by registerEnemyTypes(). Main thread only.
#pragma once

#include "engine/anim/state_machine_behaviour.h"
#include "engine/core/ref.h"

#include <vector>

namespace engine {
class NavMeshAgent;
class Transform;
}  // namespace engine

class IdleBehaviour : public engine::StateMachineBehaviour {
 public:
  static constexpr float kPatrolAfter = 5.0f;  // seconds in Idle before patrolling

  float timer = 0.0f;
  engine::Ref<engine::Transform> player;
  float chaseRange = 10.0f;

  void onStateEnter(engine::Animator& animator, const engine::AnimatorStateInfo& state, int layer) override;
  void onStateUpdate(engine::Animator& animator, const engine::AnimatorStateInfo& state, int layer) override;

  static void reflect(engine::StateBehaviourBuilder<IdleBehaviour>& t);
};

class walkingBehaviour : public engine::StateMachineBehaviour {
 public:
  static constexpr float kPatrolFor = 15.0f;  // seconds of walking before "isPetrolling" goes false

  float timer = 0.0f;
  std::vector<engine::Ref<engine::Transform>> wayPoints;
  engine::Ref<engine::NavMeshAgent> agent;
  engine::Ref<engine::Transform> player;
  float chaseRange = 10.0f;

  void onStateEnter(engine::Animator& animator, const engine::AnimatorStateInfo& state, int layer) override;
  void onStateUpdate(engine::Animator& animator, const engine::AnimatorStateInfo& state, int layer) override;
  void onStateExit(engine::Animator& animator, const engine::AnimatorStateInfo& state, int layer) override;

  static void reflect(engine::StateBehaviourBuilder<walkingBehaviour>& t);

 private:
  bool reportedNoWaypoints_ = false;
};

class followingBehaviour : public engine::StateMachineBehaviour {
 public:
  static constexpr float kAttackWithin = 8.0f;  // metres

  engine::Ref<engine::NavMeshAgent> agent;
  engine::Ref<engine::Transform> player;

  void onStateEnter(engine::Animator& animator, const engine::AnimatorStateInfo& state, int layer) override;
  void onStateUpdate(engine::Animator& animator, const engine::AnimatorStateInfo& state, int layer) override;
  void onStateExit(engine::Animator& animator, const engine::AnimatorStateInfo& state, int layer) override;
};

class attackingBehaviour : public engine::StateMachineBehaviour {
 public:
  static constexpr float kStopBeyond = 3.0f;  // metres

  engine::Ref<engine::Transform> player;

  void onStateEnter(engine::Animator& animator, const engine::AnimatorStateInfo& state, int layer) override;
  void onStateUpdate(engine::Animator& animator, const engine::AnimatorStateInfo& state, int layer) override;
};

// Registers the four behaviours with the animator's behaviour registry.
void registerMeleeStateBehaviours();
