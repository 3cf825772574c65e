// NavMeshSystem's bridge to Detour's crowd: agents joining and leaving, destinations, the
// distances and states agents report, warps, and the frame's step that moves the crowd and
// writes the agents' transforms.
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/nav/nav_mesh_agent.h"
#include "engine/nav/nav_system_impl.h"

#include <DetourCommon.h>

#include <algorithm>
#include <cmath>

namespace engine {

using namespace nav_detail;

namespace {

constexpr float kPlacementExtents[3] = {2.0f, 2.0f, 2.0f};
constexpr float kDestinationExtents[3] = {4.0f, 4.0f, 4.0f};
constexpr float kWarpDistance = 2.0f;      // a bigger jump of the object re-places the agent
constexpr float kArriveTolerance = 0.05f;  // metres: this close to the stop point is there
constexpr float kMovedEpsilon = 1e-4f;

Vector3 toVector(const float* p) { return {p[0], p[1], p[2]}; }

// Detour turns coordinates into integers: a NaN or an infinity must never reach it.
bool finite(const Vector3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// Metres an agent at full speed needs to brake to a stand.
float brakingDistance(const dtCrowdAgentParams& p) {
  return p.maxAcceleration > 0.0f ? p.maxSpeed * p.maxSpeed / (2.0f * p.maxAcceleration) : 1e30f;
}

bool searching(unsigned char state) {
  return state == DT_CROWDAGENT_TARGET_REQUESTING || state == DT_CROWDAGENT_TARGET_WAITING_FOR_QUEUE ||
         state == DT_CROWDAGENT_TARGET_WAITING_FOR_PATH;
}

// Whether the agent's corridor ends where the walk will end: at the target, or (after a full
// search that could not reach it) as near the target as the mesh allows.
bool corridorReachesEnd(const dtCrowdAgent& ag) {
  if (ag.corridor.getPathCount() == 0) return false;
  if (ag.corridor.getLastPoly() == ag.targetRef) return ag.targetState != DT_CROWDAGENT_TARGET_REQUESTING;
  return ag.targetState == DT_CROWDAGENT_TARGET_VALID && ag.partial;
}

}  // namespace

// At most the metres left along the corridor: the walk through the crowd's few next corners.
float NavMeshSystem::Impl::walkLowerBound(const dtCrowdAgent& ag) {
  if (ag.ncorners == 0) return dtVdist(ag.npos, ag.corridor.getTarget());
  float d = 0.0f;
  const float* prev = ag.npos;
  for (int i = 0; i < ag.ncorners; ++i) {
    d += dtVdist(prev, &ag.cornerVerts[i * 3]);
    prev = &ag.cornerVerts[i * 3];
  }
  return d;
}

// Metres from the agent along its corridor to the corridor's end.
float NavMeshSystem::Impl::corridorDistance(const dtCrowdAgent& ag, int index) const {
  const float* target = ag.corridor.getTarget();
  // The crowd's own corners already hold the whole walk when the end is among them.
  if (ag.ncorners > 0 && (ag.cornerFlags[ag.ncorners - 1] & DT_STRAIGHTPATH_END)) return walkLowerBound(ag);
  if (ag.ncorners == 0) return dtVdist(ag.npos, target);
  Walk* walk =
      index >= 0 && static_cast<size_t>(index) < walks.size() ? &walks[static_cast<size_t>(index)] : nullptr;
  const float* last = &ag.cornerVerts[(ag.ncorners - 1) * 3];
  if (walk && walk->valid && ag.corridor.getPathCount() <= walk->pathCount &&
      dtVdistSqr(walk->target, target) < 1e-6f) {
    const size_t n = walk->tail.size();
    for (size_t step = 0; step < n; ++step) {
      size_t k = (walk->hint + step) % n;
      if (dtVdistSqr(&walk->corners[k * 3], last) < 1e-6f) {
        walk->hint = k;
        walk->pathCount = ag.corridor.getPathCount();
        return walkLowerBound(ag) + walk->tail[k];
      }
    }
  }
  int n = 0;
  dtStatus s = mesh->detourQuery()->findStraightPath(ag.npos, target, ag.corridor.getPath(),
                                                     ag.corridor.getPathCount(), straight.data(), nullptr,
                                                     nullptr, &n, kMaxStraightCorners, 0);
  if (dtStatusFailed(s) || n == 0) return dtVdist(ag.npos, target);
  float d = 0.0f;
  const float* prev = ag.npos;
  for (int i = 0; i < n; ++i) {
    d += dtVdist(prev, &straight[i * 3]);
    prev = &straight[i * 3];
  }
  // More corners than the buffer: the rest counts as a straight line, and is not kept.
  if (n == kMaxStraightCorners) return d + dtVdist(prev, target);
  if (walk) {
    walk->corners.assign(straight.begin(), straight.begin() + n * 3);
    walk->tail.assign(static_cast<size_t>(n), 0.0f);
    for (int i = n - 2; i >= 0; --i)
      walk->tail[static_cast<size_t>(i)] =
          walk->tail[static_cast<size_t>(i) + 1] + dtVdist(&straight[i * 3], &straight[(i + 1) * 3]);
    dtVcopy(walk->target, target);
    walk->pathCount = ag.corridor.getPathCount();
    walk->hint = 0;
    walk->valid = true;
  }
  return d;
}

void NavMeshSystem::addAgent(NavMeshAgent& agent) {
  if (std::find(agents_.begin(), agents_.end(), &agent) != agents_.end()) return;
  agents_.push_back(&agent);
  agent.system_ = this;
  agent.lastPosition_ = agent.transform().position();
  joinCrowd(agent);
}

void NavMeshSystem::removeAgent(NavMeshAgent& agent) {
  leaveCrowd(agent);
  std::erase(agents_, &agent);
  agent.system_ = nullptr;
}

static dtCrowdAgentParams crowdParams(const NavMeshAgent& a) {
  dtCrowdAgentParams p{};
  p.radius = std::max(0.05f, a.radius);
  p.height = std::max(0.1f, a.height);
  p.maxAcceleration = std::max(0.0f, a.acceleration);
  p.maxSpeed = std::max(0.0f, a.speed);
  p.collisionQueryRange = p.radius * 12.0f;
  p.pathOptimizationRange = p.radius * 30.0f;
  p.separationWeight = 2.0f;
  p.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OBSTACLE_AVOIDANCE | DT_CROWD_SEPARATION |
                  DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO;
  p.obstacleAvoidanceType = 0;
  p.queryFilterType = 0;
  p.userData = nullptr;
  return p;
}

bool NavMeshSystem::joinCrowd(NavMeshAgent& agent) {
  if (agent.crowdIndex_ >= 0) return true;
  if (!impl_->crowd) return false;
  Vector3 p = agent.transform().position() - Vector3::up() * agent.baseOffset;
  if (!finite(p)) return false;
  const float pos[3] = {p.x, p.y, p.z};
  dtPolyRef ref = 0;
  float nearest[3];
  dtNavMeshQuery* query = impl_->mesh->detourQuery();
  if (dtStatusFailed(query->findNearestPoly(pos, kPlacementExtents, impl_->filter(), &ref, nearest)) ||
      !ref) {
    if (!agent.warnedOffMesh_) {
      agent.warnedOffMesh_ = true;
      Log::warning("NavMeshAgent on '{}' is not on the navigation mesh; it stays where it is",
                   agent.gameObject().name());
    }
    return false;
  }
  dtCrowdAgentParams params = crowdParams(agent);
  int idx = impl_->crowd->addAgent(nearest, &params);
  if (idx < 0) {
    if (!impl_->warnedFull) {
      impl_->warnedFull = true;
      Log::warning("The navigation crowd is full ({} agents); '{}' stays where it is", config_.maxAgents,
                   agent.gameObject().name());
    }
    return false;
  }
  agent.crowdIndex_ = idx;
  impl_->forgetWalk(idx);
  agent.warnedOffMesh_ = false;
  agent.lastPosition_ = agent.transform().position();
  if (agent.destinationQueued_ || agent.hasDestination_) {
    agent.destinationQueued_ = false;
    if (!sendDestination(agent, agent.destination_)) agent.hasDestination_ = false;
  }
  return true;
}

void NavMeshSystem::leaveCrowd(NavMeshAgent& agent) {
  if (agent.crowdIndex_ >= 0 && impl_->crowd) impl_->crowd->removeAgent(agent.crowdIndex_);
  agent.crowdIndex_ = -1;
  agent.velocity_ = agent.desiredVelocity_ = Vector3::zero();
}

bool NavMeshSystem::sendDestination(NavMeshAgent& agent, const Vector3& target) {
  if (agent.crowdIndex_ < 0 || !impl_->crowd || !finite(target)) return false;
  const float pos[3] = {target.x, target.y, target.z};
  dtPolyRef ref = 0;
  float nearest[3];
  dtNavMeshQuery* query = impl_->mesh->detourQuery();
  if (dtStatusFailed(query->findNearestPoly(pos, kDestinationExtents, impl_->filter(), &ref, nearest)) ||
      !ref)
    return false;
  Vector3 onMesh = toVector(nearest);
  dtCrowdAgent* ag = impl_->crowd->getEditableAgent(agent.crowdIndex_);
  if (agent.hasDestination_ && ag->targetState != DT_CROWDAGENT_TARGET_NONE &&
      ag->targetState != DT_CROWDAGENT_TARGET_FAILED) {
    // The same target again (game code often sets it every frame): nothing to do.
    if (Vector3::distance(onMesh, agent.target_) < 1e-3f) return true;
    // A target that moved a little (a walking player) slides the corridor's end along the
    // floor instead of searching the whole path again.
    if (ag->targetState == DT_CROWDAGENT_TARGET_VALID && !ag->partial && ag->corridor.getPathCount() > 0 &&
        ag->corridor.getLastPoly() == ag->targetRef && Vector3::distance(onMesh, agent.target_) < 1.0f &&
        ag->corridor.moveTargetPosition(nearest, query, impl_->filter()) &&
        dtVdist(ag->corridor.getTarget(), nearest) < 0.01f) {
      dtVcopy(ag->targetPos, ag->corridor.getTarget());
      ag->targetRef = ag->corridor.getLastPoly();
      agent.target_ = toVector(ag->targetPos);
      return true;
    }
  }
  if (!impl_->crowd->requestMoveTarget(agent.crowdIndex_, ref, nearest)) return false;
  impl_->forgetWalk(agent.crowdIndex_);
  agent.target_ = onMesh;
  return true;
}

void NavMeshSystem::resetTarget(NavMeshAgent& agent) {
  if (agent.crowdIndex_ >= 0 && impl_->crowd) impl_->crowd->resetMoveTarget(agent.crowdIndex_);
}

float NavMeshSystem::remainingDistance(const NavMeshAgent& agent) const {
  if (!agent.hasDestination_) return 0.0f;
  if (agent.crowdIndex_ < 0 || !impl_->crowd)
    return Vector3::distance(agent.transform().position() - Vector3::up() * agent.baseOffset,
                             agent.destination_);
  const dtCrowdAgent& ag = *impl_->crowd->getAgent(agent.crowdIndex_);
  switch (ag.targetState) {
    case DT_CROWDAGENT_TARGET_NONE:
    case DT_CROWDAGENT_TARGET_VELOCITY:
      return 0.0f;
    case DT_CROWDAGENT_TARGET_REQUESTING:
    case DT_CROWDAGENT_TARGET_FAILED:
      return dtVdist(ag.npos, &agent.target_.x);
    default:
      break;
  }
  float d = impl_->corridorDistance(ag, agent.crowdIndex_);
  // A corridor that stops short of the target only because the search is still going (or
  // was cut short) is continued by a straight line.
  if (!corridorReachesEnd(ag)) d += Vector3::distance(toVector(ag.corridor.getTarget()), agent.target_);
  return d;
}

bool NavMeshSystem::pathPending(const NavMeshAgent& agent) const {
  if (!agent.hasDestination_) return false;
  if (agent.crowdIndex_ < 0 || !impl_->crowd) return impl_->mesh == nullptr;
  return searching(impl_->crowd->getAgent(agent.crowdIndex_)->targetState);
}

bool NavMeshSystem::hasPath(const NavMeshAgent& agent) const {
  if (!agent.hasDestination_ || agent.crowdIndex_ < 0 || !impl_->crowd) return false;
  unsigned char s = impl_->crowd->getAgent(agent.crowdIndex_)->targetState;
  return s == DT_CROWDAGENT_TARGET_VALID || s == DT_CROWDAGENT_TARGET_WAITING_FOR_QUEUE ||
         s == DT_CROWDAGENT_TARGET_WAITING_FOR_PATH;
}

Vector3 NavMeshSystem::agentPosition(const NavMeshAgent& agent) const {
  if (agent.crowdIndex_ < 0 || !impl_->crowd)
    return agent.transform().position() - Vector3::up() * agent.baseOffset;
  return toVector(impl_->crowd->getAgent(agent.crowdIndex_)->npos);
}

Vector3 NavMeshSystem::steeringTarget(const NavMeshAgent& agent) const {
  if (agent.crowdIndex_ < 0 || !impl_->crowd) return agentPosition(agent);
  const dtCrowdAgent& ag = *impl_->crowd->getAgent(agent.crowdIndex_);
  if (!agent.hasDestination_ || ag.ncorners == 0) return toVector(ag.npos);
  return toVector(ag.cornerVerts);
}

bool NavMeshSystem::warp(NavMeshAgent& agent, const Vector3& position) {
  if (!impl_->crowd) return false;
  const Vector3 p = position - Vector3::up() * agent.baseOffset;
  if (!finite(p)) return false;
  const float pos[3] = {p.x, p.y, p.z};
  dtPolyRef ref = 0;
  float nearest[3];
  if (dtStatusFailed(impl_->mesh->detourQuery()->findNearestPoly(pos, kPlacementExtents, impl_->filter(),
                                                                 &ref, nearest)) ||
      !ref)
    return false;
  leaveCrowd(agent);
  Vector3 placed = toVector(nearest) + Vector3::up() * agent.baseOffset;
  Vector3 old = agent.transform().position();
  agent.transform().setPosition(placed);
  if (!joinCrowd(agent)) {
    agent.transform().setPosition(old);
    return false;
  }
  if (!agent.updatePosition) agent.transform().setPosition(old);
  agent.lastPosition_ = agent.transform().position();
  return true;
}

// ---------------------------------------------------------------------------------------------
// The frame's navigation step

void NavMeshSystem::navigate(float dt) {
  pollBake();
  reapFinishedJobs();
  dtCrowd* crowd = impl_->crowd;
  if (!crowd || agents_.empty()) return;
  for (size_t i = 0; i < agents_.size(); ++i) joinCrowd(*agents_[i]);

  dtNavMeshQuery* query = impl_->mesh->detourQuery();
  for (size_t i = 0; i < agents_.size(); ++i) {
    NavMeshAgent& a = *agents_[i];
    if (a.crowdIndex_ < 0) continue;
    // The object moved since the last step (game code, or a motor that moves it itself): the
    // agent goes where the object is. Without updatePosition that holds every step.
    Vector3 objectPos = a.transform().position();
    if (!finite(objectPos)) continue;
    if (!a.updatePosition || Vector3::distance(objectPos, a.lastPosition_) > kMovedEpsilon) {
      if (Vector3::distance(objectPos, a.lastPosition_) > kWarpDistance) {
        if (!warp(a, objectPos)) continue;
      } else {
        dtCrowdAgent* ag = crowd->getEditableAgent(a.crowdIndex_);
        Vector3 surface = objectPos - Vector3::up() * a.baseOffset;
        ag->corridor.movePosition(&surface.x, query, impl_->filter());
        dtVcopy(ag->npos, ag->corridor.getPos());
      }
    }

    dtCrowdAgentParams params = crowdParams(a);
    const dtCrowdAgent& ag = *crowd->getAgent(a.crowdIndex_);
    if (a.isStopped) {
      params.maxSpeed = 0.0f;
    } else if (a.hasDestination_ && corridorReachesEnd(ag) &&
               impl_->walkLowerBound(ag) - std::max(0.0f, a.stoppingDistance) <=
                   brakingDistance(params) + kArriveTolerance) {
      // Brake so as to stand still at the stopping distance instead of running past it (only
      // near the end: far from it, the crowd's corners already show there is room to run).
      float left = remainingDistance(a) - std::max(0.0f, a.stoppingDistance);
      if (left <= kArriveTolerance) {
        params.maxSpeed = 0.0f;
        if (a.stoppingDistance <= kArriveTolerance && left > 0.0f) {
          // The last few centimetres in one step: the crowd creeps over them otherwise.
          dtCrowdAgent* edit = crowd->getEditableAgent(a.crowdIndex_);
          edit->corridor.movePosition(edit->corridor.getTarget(), query, impl_->filter());
          dtVcopy(edit->npos, edit->corridor.getPos());
        }
      } else if (a.autoBraking) {
        params.maxSpeed = std::min(params.maxSpeed, std::sqrt(2.0f * params.maxAcceleration * left));
      }
    }
    crowd->updateAgentParameters(a.crowdIndex_, &params);
  }

  crowd->update(dt, nullptr);

  for (size_t i = 0; i < agents_.size(); ++i) {
    NavMeshAgent& a = *agents_[i];
    if (a.crowdIndex_ < 0) continue;
    const dtCrowdAgent& ag = *crowd->getAgent(a.crowdIndex_);
    a.velocity_ = toVector(ag.vel);
    a.desiredVelocity_ = toVector(ag.nvel);
    Transform& t = a.transform();
    if (a.updatePosition) t.setPosition(toVector(ag.npos) + Vector3::up() * a.baseOffset);
    if (a.updateRotation) {
      Vector3 flat{ag.vel[0], 0.0f, ag.vel[2]};
      if (flat.magnitude() > 0.1f) {
        Quaternion facing = Quaternion::lookRotation(flat);
        t.setRotation(Quaternion::rotateTowards(t.rotation(), facing, std::max(0.0f, a.angularSpeed) * dt));
      }
    }
    a.lastPosition_ = t.position();
  }
}

}  // namespace engine
