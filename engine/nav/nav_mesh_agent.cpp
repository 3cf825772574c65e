/*
 * Connects one component to the crowd that moves it: most calls pass straight to the system in
 * system_, and without one they answer with 0, false or the object's own place. Nothing here
 * assigns system_ or crowdIndex_; both are read as set by the friend class NavMeshSystem. What
 * this code does keep is the destination and its two flags, which setDestination fills and
 * onDisable and resetPath clear. An agent has to be enabled before it accepts a destination.
 */
#include "engine/nav/nav_mesh_agent.h"

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/warn_once.h"
#include "engine/nav/nav_mesh_data.h"
#include "engine/nav/nav_mesh_system.h"

#include <cmath>

namespace engine {

namespace {
// One warning per engine when a scene has agents but no navigation system.
}  // namespace

NavMeshAgent::~NavMeshAgent() {
  if (system_) system_->removeAgent(*this);
}

void NavMeshAgent::onEnable() {
  Engine* engine = Engine::current();
  NavMeshSystem* nav = NavMeshSystem::of(engine);
  if (!nav) {
    if (engine && warnOnce("nav.noSystem")) {
      Log::warning("'{}': a navigation agent needs navigation; call installNav() on the engine first",
                   gameObject().name());
    }
    return;
  }
  nav->addAgent(*this);
}

void NavMeshAgent::onDisable() {
  // A switched-off agent forgets its path, like one that was never given a destination.
  if (system_) system_->removeAgent(*this);
  // Cleared even without a system, so enabling the agent again does not resume an old walk and the
  // velocity getters read zero meanwhile.
  hasDestination_ = false;
  destinationQueued_ = false;
  velocity_ = desiredVelocity_ = Vector3::zero();
}

bool NavMeshAgent::setDestination(const Vector3& target) {
  if (!system_ || !isActiveAndEnabled()) {
    Log::warning("NavMeshAgent on '{}': setDestination needs an enabled agent on an active object",
                 gameObject().name());
    return false;
  }
  // Refused before anything is stored, so a NaN or infinity reaches neither the crowd nor
  // destination_.
  if (!std::isfinite(target.x) || !std::isfinite(target.y) || !std::isfinite(target.z)) {
    Log::warning("NavMeshAgent on '{}': setDestination was given a position that is not a number",
                 gameObject().name());
    return false;
  }
  // Off the crowd there are two cases, told apart by whether a mesh exists. Repeated calls during
  // the bake overwrite each other, so the last target is the one that counts.
  if (crowdIndex_ < 0) {
    if (system_->mesh()) return false;  // the mesh is there but not under this agent (logged)
    // The level's mesh is still baking: the agent sets off once it is ready.
    destination_ = target;
    hasDestination_ = true;
    destinationQueued_ = true;
    return true;
  }
  // The system is asked first and the fields are written after, so a refused target leaves the old
  // destination in force.
  if (!system_->sendDestination(*this, target)) return false;
  destination_ = target;
  hasDestination_ = true;
  return true;
}

float NavMeshAgent::remainingDistance() const { return system_ ? system_->remainingDistance(*this) : 0.0f; }

bool NavMeshAgent::hasPath() const { return system_ && system_->hasPath(*this); }

bool NavMeshAgent::pathPending() const { return system_ && system_->pathPending(*this); }

Vector3 NavMeshAgent::nextPosition() const {
  // Without a system the point is worked out from the object: an origin at y = 1.0 with baseOffset
  // 0.9 gives 0.1.
  return system_ ? system_->agentPosition(*this) : transform().position() - Vector3::up() * baseOffset;
}

Vector3 NavMeshAgent::steeringTarget() const {
  return system_ ? system_->steeringTarget(*this) : nextPosition();
}

bool NavMeshAgent::warp(const Vector3& position) { return system_ && system_->warp(*this, position); }

void NavMeshAgent::resetPath() {
  if (system_) system_->resetTarget(*this);
  hasDestination_ = false;
  // A destination still waiting for the mesh is dropped too, not only one already under way.
  destinationQueued_ = false;
}

void NavMeshAgent::reflect(TypeBuilder<NavMeshAgent>& t) {
  t.field("speed", &NavMeshAgent::speed);
  t.field("angularSpeed", &NavMeshAgent::angularSpeed);
  t.field("acceleration", &NavMeshAgent::acceleration);
  t.field("stoppingDistance", &NavMeshAgent::stoppingDistance);
  t.field("radius", &NavMeshAgent::radius);
  t.field("height", &NavMeshAgent::height);
  t.field("baseOffset", &NavMeshAgent::baseOffset);
  t.field("autoBraking", &NavMeshAgent::autoBraking);
  t.field("updatePosition", &NavMeshAgent::updatePosition);
  t.field("updateRotation", &NavMeshAgent::updateRotation);
  t.field("isStopped", &NavMeshAgent::isStopped);
  t.op("ResetPath", &NavMeshAgent::resetPath);
}

}  // namespace engine
