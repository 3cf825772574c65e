/*
 * Steers with two parts: the navigation agent plans the way and yields a desired velocity, and the
 * character motor does the walking. start() must find both before update() does anything.
 */
#include "game/mission/hostage_ai_detection.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/kit/third_person_character.h"
#include "engine/math/vector3.h"
#include "engine/nav/nav_mesh_agent.h"

engine::NavMeshAgent* HostageAIDetection::Navagent() const { return navagent_.get(); }
engine::ThirdPersonCharacter* HostageAIDetection::player() const { return player_.get(); }

void HostageAIDetection::start() {
  navagent_ = getComponentInChildren<engine::NavMeshAgent>();
  player_ = getComponent<engine::ThirdPersonCharacter>();
  // The motor turns the body; the agent only carries it along the floor.
  if (navagent_) {
    navagent_->updateRotation = false;
    navagent_->updatePosition = true;
  }
  if (!navagent_ || !player_)
    engine::Log::error(
        "HostageAIDetection on '{}' needs a NavMeshAgent and a ThirdPersonCharacter on the hostage; it stays "
        "put",
        gameObject().name());
}

void HostageAIDetection::update() {
  engine::NavMeshAgent* agent = navagent_.get();
  engine::ThirdPersonCharacter* motor = player_.get();
  if (!agent || !motor) return;
  // Sent again every frame because the target moves; without a target no new destination is given.
  if (target) agent->setDestination(target->position());
  // Strictly greater: with a stopping distance of 2, a hostage 2.1 away walks and one at exactly 2
  // stands.
  if (agent->remainingDistance() > agent->stoppingDistance) {
    motor->Move(agent->desiredVelocity(), false, false);
  } else {
    // Standing is an explicit zero move, so the motor gets an order every frame.
    motor->Move(engine::Vector3(0.0f, 0.0f, 0.0f), false, false);
  }
}

void HostageAIDetection::SetTarget(engine::Transform* newTarget) { target = newTarget; }

void HostageAIDetection::reflect(engine::TypeBuilder<HostageAIDetection>& t) {
  t.field("target", &HostageAIDetection::target);
}
