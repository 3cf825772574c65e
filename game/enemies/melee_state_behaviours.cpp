/*
 * Moves an enemy between idling, patrolling, chasing and attacking by setting animator bools and
 * steering its navigation agent. Entering a state looks the player up afresh, each step measures
 * the distance and sets bools, and the controller's transitions then decide which state plays
 * next. Walking and following also fetch the agent on entry and halt it on exit, so a state never
 * inherits a destination from them. The helpers at the top absorb a missing player or agent, which
 * lets the state methods call them unchecked.
 */
#include "game/enemies/melee_state_behaviours.h"

#include "engine/anim/animator.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/time.h"
#include "engine/nav/nav_mesh_agent.h"

namespace {

engine::Ref<engine::Transform> findPlayer() {
  engine::GameObject* player = engine::findWithTag("Player");
  return player ? engine::Ref<engine::Transform>(&player->transform()) : engine::Ref<engine::Transform>();
}

// Straight-line distance from the enemy to the player; false without a player.
bool distanceToPlayer(const engine::Animator& animator, const engine::Ref<engine::Transform>& player,
                      float& out) {
  // On false, out is left untouched, so callers test the result before they read the distance.
  const engine::Transform* p = player.get();
  if (!p) return false;
  out = engine::Vector3::distance(animator.transform().position(), p->position());
  return true;
}

// A missing, inactive or disabled agent is skipped silently, so callers need no check of their
// own.
void setDestination(const engine::Ref<engine::NavMeshAgent>& agent, const engine::Vector3& target) {
  if (engine::NavMeshAgent* a = agent.get(); a && a->isActiveAndEnabled()) a->setDestination(target);
}

}  // namespace

// ---- Idle ----

void IdleBehaviour::onStateEnter(engine::Animator&, const engine::AnimatorStateInfo&, int) {
  // The behaviour object outlives a visit to the state, so the timer restarts on each entry;
  // otherwise a second visit would begin with the old time already counted.
  timer = 0.0f;
  player = findPlayer();
}

void IdleBehaviour::onStateUpdate(engine::Animator& animator, const engine::AnimatorStateInfo&, int) {
  timer += engine::Time::deltaTime();
  // The two checks are independent: both bools can become true in the same step, and the
  // controller decides which transition wins. They are simply set again each step until the state
  // is left.
  if (timer > kPatrolAfter) animator.setBool("isPetrolling", true);
  float distance = 0.0f;
  if (distanceToPlayer(animator, player, distance) && distance < chaseRange)
    animator.setBool("isRunning", true);
}

// A stored timer value does not last, because entering the state zeroes it; chaseRange is the one
// that tunes behaviour.
void IdleBehaviour::reflect(engine::StateBehaviourBuilder<IdleBehaviour>& t) {
  t.field("timer", &IdleBehaviour::timer);
  t.field("chaseRange", &IdleBehaviour::chaseRange);
}

// ---- Walking ----

void walkingBehaviour::onStateEnter(engine::Animator& animator, const engine::AnimatorStateInfo&, int) {
  timer = 0.0f;
  // The list is rebuilt on each entry (the same waypoints, in child order), so it never grows.
  wayPoints.clear();
  engine::GameObject* route = engine::findWithTag("WayPoints");
  if (route) {
    engine::Transform& parent = route->transform();
    for (int i = 0; i < parent.childCount(); ++i) wayPoints.emplace_back(parent.getChild(i));
  }
  // Must be fetched before the first destination is set just below.
  agent = animator.getComponent<engine::NavMeshAgent>();
  // A patrol starts at the first child each time; the random draw begins once that one is reached.
  if (!wayPoints.empty()) {
    setDestination(agent, wayPoints.front()->position());
  } else if (!reportedNoWaypoints_) {
    // The flag stays set across later entries, so re-entering the state does not repeat the error.
    reportedNoWaypoints_ = true;
    if (route)
      engine::Log::error(
          "walkingBehaviour on '{}': the object tagged \"WayPoints\" ('{}') has no children; "
          "give it one child per waypoint. The enemy stands still while walking",
          animator.gameObject().name(), route->name());
    else
      engine::Log::error(
          "walkingBehaviour on '{}': no object tagged \"WayPoints\" in the scene; add one with a "
          "child per waypoint. The enemy stands still while walking",
          animator.gameObject().name());
  }
  player = findPlayer();
}

void walkingBehaviour::onStateUpdate(engine::Animator& animator, const engine::AnimatorStateInfo&, int) {
  // The empty check also protects the draw below, which needs at least one waypoint to index.
  if (engine::NavMeshAgent* a = agent.get(); a && !wayPoints.empty()) {
    // Arrival means being within the agent's own stopping distance. With three waypoints the draw
    // gives index 0, 1 or 2, and it may pick the one just reached; the enemy is then still within
    // range and a later step draws again.
    if (a->remainingDistance() <= a->stoppingDistance) {
      const auto& next =
          wayPoints[static_cast<size_t>(engine::Random::range(0, static_cast<int>(wayPoints.size())))];
      // The list dates from the state's entry, so an entry may have become empty since; that draw
      // is skipped and a later step tries another.
      if (next) setDestination(agent, next->position());
    }
  }
  timer += engine::Time::deltaTime();
  if (timer > kPatrolFor) animator.setBool("isPetrolling", false);
  float distance = 0.0f;
  if (distanceToPlayer(animator, player, distance) && distance < chaseRange)
    animator.setBool("isRunning", true);
}

void walkingBehaviour::onStateExit(engine::Animator& animator, const engine::AnimatorStateInfo&, int) {
  // Sending the agent to its own position halts it; without this it would keep heading for the
  // last waypoint while another state plays.
  setDestination(agent, animator.transform().position());
}

void walkingBehaviour::reflect(engine::StateBehaviourBuilder<walkingBehaviour>& t) {
  t.field("timer", &walkingBehaviour::timer);
  t.field("chaseRange", &walkingBehaviour::chaseRange);
}

// ---- Following ----

void followingBehaviour::onStateEnter(engine::Animator& animator, const engine::AnimatorStateInfo&, int) {
  agent = animator.getComponent<engine::NavMeshAgent>();
  player = findPlayer();
}

void followingBehaviour::onStateUpdate(engine::Animator& animator, const engine::AnimatorStateInfo&, int) {
  const engine::Transform* p = player.get();
  if (!p) return;
  // Set anew every step because the player moves; a single destination would lead to where the
  // player stood on entry.
  setDestination(agent, p->position());
  if (engine::Vector3::distance(animator.transform().position(), p->position()) < kAttackWithin)
    animator.setBool("isAttacking", true);
}

void followingBehaviour::onStateExit(engine::Animator& animator, const engine::AnimatorStateInfo&, int) {
  setDestination(agent, animator.transform().position());
}

// ---- Attacking ----

void attackingBehaviour::onStateEnter(engine::Animator&, const engine::AnimatorStateInfo&, int) {
  player = findPlayer();
}

// No destination is given to the agent here: when the enemy comes from followingBehaviour, the
// halt made on leaving that state keeps it in place while it turns.
void attackingBehaviour::onStateUpdate(engine::Animator& animator, const engine::AnimatorStateInfo&, int) {
  const engine::Transform* p = player.get();
  if (!p) return;
  animator.transform().lookAt(p->position());
  if (engine::Vector3::distance(animator.transform().position(), p->position()) > kStopBeyond)
    animator.setBool("isAttacking", false);
}

void registerMeleeStateBehaviours() {
  // Each name matches its class name exactly, lower-case first letters included. The last two
  // classes declare no reflected fields, so their distances are constants changed only in code.
  auto& registry = engine::StateBehaviourRegistry::instance();
  registry.add<IdleBehaviour>("IdleBehaviour");
  registry.add<walkingBehaviour>("walkingBehaviour");
  registry.add<followingBehaviour>("followingBehaviour");
  registry.add<attackingBehaviour>("attackingBehaviour");
}
