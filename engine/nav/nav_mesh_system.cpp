#include "engine/nav/nav_mesh_system.h"

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/reflection.h"
#include "engine/nav/nav_geometry.h"
#include "engine/nav/nav_mesh_agent.h"
#include "engine/nav/nav_mesh_builder.h"
#include "engine/nav/nav_mesh_cache.h"
#include "engine/nav/nav_mesh_data.h"

#include <DetourCommon.h>
#include <DetourCrowd.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <deque>
#include <thread>

namespace engine {

namespace {

constexpr float kMaxAgentRadius = 1.0f;  // the crowd's neighbour grid and placement search
constexpr float kPlacementExtents[3] = {2.0f, 2.0f, 2.0f};
constexpr float kDestinationExtents[3] = {4.0f, 4.0f, 4.0f};
constexpr float kWarpDistance = 2.0f;       // a bigger jump of the object re-places the agent
constexpr float kArriveTolerance = 0.05f;   // metres: this close to the stop point is there
constexpr float kMovedEpsilon = 1e-4f;
constexpr int kMaxStraightCorners = 256;
constexpr size_t kMemoryCacheSize = 4;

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

struct BakeOutput {
  std::shared_ptr<const std::vector<uint8_t>> data;
  NavBakeStats stats;
  std::vector<std::string> warnings;
};

// The bake with its disk cache. No engine state and no logging: it may run on a worker.
BakeOutput bakeOrLoad(const NavGeometry& geometry, const NavBuildSettings& settings,
                      const std::filesystem::path& cacheDir, const std::string& name, uint64_t key) {
  auto started = std::chrono::steady_clock::now();
  BakeOutput out;
  out.stats.key = key;
  out.stats.triangles = geometry.triangleCount();
  std::optional<NavMeshCache> cache;
  if (!cacheDir.empty()) cache.emplace(cacheDir);
  if (cache) {
    std::string problem;
    if (auto data = cache->load(name, key, &problem)) {
      out.data = std::make_shared<const std::vector<uint8_t>>(std::move(*data));
      out.stats.source = NavBakeSource::DiskCache;
    } else if (!problem.empty()) {
      out.warnings.push_back(std::move(problem));
    }
  }
  if (!out.data) {
    NavBakeResult baked = bakeNavMesh(geometry, settings);
    if (!baked.ok()) {
      out.stats.error = std::move(baked.error);
    } else {
      out.stats.source = NavBakeSource::Baked;
      out.stats.polygons = baked.polygons;
      if (cache) {
        std::string problem;
        if (!cache->store(name, key, baked.data, &problem)) out.warnings.push_back(std::move(problem));
      }
      out.data = std::make_shared<const std::vector<uint8_t>>(std::move(baked.data));
    }
  }
  out.stats.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  return out;
}

}  // namespace

struct NavMeshSystem::Impl {
  struct Cached {
    uint64_t key;
    std::shared_ptr<const std::vector<uint8_t>> data;
  };
  std::unique_ptr<NavMeshData> mesh;
  uint64_t meshKey = 0;
  dtCrowd* crowd = nullptr;
  std::deque<Cached> memory;  // newest first
  mutable std::vector<float> straight = std::vector<float>(kMaxStraightCorners * 3);
  bool warnedFull = false;

  ~Impl() { dropCrowd(); }
  void dropCrowd() {
    if (crowd) dtFreeCrowd(crowd);
    crowd = nullptr;
  }
  const dtQueryFilter* filter() const { return crowd->getFilter(0); }

  // At most the metres left along the corridor: the walk through the crowd's few next corners.
  static float walkLowerBound(const dtCrowdAgent& ag) {
    if (ag.ncorners == 0) return dtVdist(ag.npos, ag.corridor.getTarget());
    float d = 0.0f;
    const float* prev = ag.npos;
    for (int i = 0; i < ag.ncorners; ++i) {
      d += dtVdist(prev, &ag.cornerVerts[i * 3]);
      prev = &ag.cornerVerts[i * 3];
    }
    return d;
  }

  // The whole walk of one agent's corridor, kept between frames: the crowd only looks four
  // corners ahead, and finding every corner of a long corridor each frame costs more than the
  // rest of the agent's step. While the crowd's last corner is one of the kept corners and the
  // corridor has not grown or changed its end, the kept tail is still the walk.
  struct Walk {
    std::vector<float> corners;  // x, y, z per corner, the last one the corridor's end
    std::vector<float> tail;     // metres from corner i to the end
    float target[3] = {0, 0, 0};
    int pathCount = 0;
    size_t hint = 0;
    bool valid = false;
  };
  mutable std::vector<Walk> walks;  // by crowd index

  // Metres from the agent along its corridor to the corridor's end.
  float corridorDistance(const dtCrowdAgent& ag, int index) const {
    const float* target = ag.corridor.getTarget();
    // The crowd's own corners already hold the whole walk when the end is among them.
    if (ag.ncorners > 0 && (ag.cornerFlags[ag.ncorners - 1] & DT_STRAIGHTPATH_END)) return walkLowerBound(ag);
    if (ag.ncorners == 0) return dtVdist(ag.npos, target);
    Walk* walk = index >= 0 && static_cast<size_t>(index) < walks.size() ? &walks[static_cast<size_t>(index)] : nullptr;
    const float* last = &ag.cornerVerts[(ag.ncorners - 1) * 3];
    if (walk && walk->valid && ag.corridor.getPathCount() <= walk->pathCount && dtVdistSqr(walk->target, target) < 1e-6f) {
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
  void forgetWalk(int index) {
    if (index >= 0 && static_cast<size_t>(index) < walks.size()) walks[static_cast<size_t>(index)].valid = false;
  }
};

struct NavMeshSystem::BakeJob {
  NavGeometry geometry;
  NavBuildSettings settings;
  std::filesystem::path cacheDir;
  std::string name;
  uint64_t key = 0;
  BakeOutput output;
  std::atomic<bool> done{false};
  bool stale = false;  // a newer bake or scene replaced it: its result is dropped
  std::thread worker;
};

NavMeshSystem::NavMeshSystem(Engine& engine, NavSystemConfig config)
    : engine_(engine), config_(std::move(config)), impl_(std::make_unique<Impl>()) {
  config_.maxAgents = std::max(1, config_.maxAgents);
}

NavMeshSystem::~NavMeshSystem() {
  for (auto& job : jobs_)
    if (job->worker.joinable()) job->worker.join();
  for (NavMeshAgent* a : agents_) {
    a->system_ = nullptr;
    a->crowdIndex_ = -1;
  }
}

NavMeshSystem* NavMeshSystem::of(const Engine* engine) {
  return engine ? engine->system<NavMeshSystem>() : nullptr;
}

NavMeshData* NavMeshSystem::mesh() const { return impl_->mesh.get(); }

bool NavMeshSystem::bakeInBackgroundMode() const {
  switch (config_.bakeMode) {
    case NavBakeMode::Background: return true;
    case NavBakeMode::Synchronous: return false;
    case NavBakeMode::Auto: break;
  }
  return !engine_.headless();
}

// ---------------------------------------------------------------------------------------------
// Baking

bool NavMeshSystem::bakeNow(const std::string& cacheName) {
  for (auto& job : jobs_) job->stale = true;
  NavGeometry geometry = collectStaticGeometry(engine_);
  uint64_t key = navBakeKey(geometry, config_.build);
  if (impl_->mesh && impl_->meshKey == key) return true;  // this geometry is what agents walk on
  for (const auto& c : impl_->memory) {
    if (c.key != key) continue;
    auto started = std::chrono::steady_clock::now();
    auto mesh = NavMeshData::create(*c.data);
    if (!mesh) break;
    NavBakeStats stats;
    stats.source = NavBakeSource::MemoryCache;
    stats.key = key;
    stats.triangles = geometry.triangleCount();
    stats.polygons = mesh->polygonCount();
    stats.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    install(std::move(mesh), stats, key, c.data);
    return true;
  }
  if (geometry.empty()) return noGeometry(cacheName);
  BakeOutput out = bakeOrLoad(geometry, config_.build, config_.cacheDir, cacheName, key);
  for (const auto& w : out.warnings) Log::warning(w);
  if (out.stats.source == NavBakeSource::Baked) ++bakeCount_;
  std::unique_ptr<NavMeshData> mesh = out.data ? NavMeshData::create(*out.data) : nullptr;
  if (!mesh) {
    clearMesh();
    lastBake_ = out.stats;
    if (lastBake_.error.empty()) lastBake_.error = "the navmesh data could not be loaded";
    lastBake_.source = NavBakeSource::None;
    Log::warning("No navmesh for '{}': {}", cacheName, lastBake_.error);
    return false;
  }
  out.stats.polygons = mesh->polygonCount();
  install(std::move(mesh), out.stats, key, out.data);
  return true;
}

bool NavMeshSystem::noGeometry(const std::string& cacheName) {
  clearMesh();
  lastBake_ = {};
  lastBake_.error = "the scene has no static colliders to bake";
  // Menus and cut scenes have nothing to walk on; that only matters when agents want to walk.
  if (!agents_.empty()) Log::warning("No navmesh for '{}': {}", cacheName, lastBake_.error);
  return false;
}

void NavMeshSystem::bakeInBackground(const std::string& cacheName) {
  for (auto& job : jobs_) job->stale = true;
  NavGeometry geometry = collectStaticGeometry(engine_);
  uint64_t key = navBakeKey(geometry, config_.build);
  if (impl_->mesh && impl_->meshKey == key) return;
  // A level baked earlier in this run is installed at once; only real work goes to a thread.
  for (const auto& c : impl_->memory)
    if (c.key == key) {
      bakeNow(cacheName);
      return;
    }
  if (geometry.empty()) {
    noGeometry(cacheName);
    return;
  }
  clearMesh();
  auto job = std::make_unique<BakeJob>();
  job->geometry = std::move(geometry);
  job->settings = config_.build;
  job->cacheDir = config_.cacheDir;
  job->name = cacheName;
  job->key = key;
  BakeJob* raw = job.get();
  raw->worker = std::thread([raw] {
    raw->output = bakeOrLoad(raw->geometry, raw->settings, raw->cacheDir, raw->name, raw->key);
    raw->done.store(true, std::memory_order_release);
  });
  jobs_.push_back(std::move(job));
}

bool NavMeshSystem::isBaking() const { return !jobs_.empty() && !jobs_.back()->stale; }

void NavMeshSystem::waitForBake() {
  if (!isBaking()) return;
  if (jobs_.back()->worker.joinable()) jobs_.back()->worker.join();
  pollBake();
}

void NavMeshSystem::pollBake() {
  if (jobs_.empty()) return;
  BakeJob& job = *jobs_.back();
  if (job.stale || !job.done.load(std::memory_order_acquire)) return;
  if (job.worker.joinable()) job.worker.join();
  job.stale = true;
  for (const auto& w : job.output.warnings) Log::warning(w);
  if (job.output.stats.source == NavBakeSource::Baked) ++bakeCount_;
  std::unique_ptr<NavMeshData> mesh = job.output.data ? NavMeshData::create(*job.output.data) : nullptr;
  if (!mesh) {
    lastBake_ = job.output.stats;
    if (lastBake_.error.empty()) lastBake_.error = "the navmesh data could not be loaded";
    lastBake_.source = NavBakeSource::None;
    Log::warning("No navmesh for '{}': {}", job.name, lastBake_.error);
    return;
  }
  job.output.stats.polygons = mesh->polygonCount();
  install(std::move(mesh), job.output.stats, job.key, job.output.data);
}

void NavMeshSystem::reapFinishedJobs() {
  std::erase_if(jobs_, [](const std::unique_ptr<BakeJob>& job) {
    if (!job->stale || !job->done.load(std::memory_order_acquire)) return false;
    if (job->worker.joinable()) job->worker.join();
    return true;
  });
}

void NavMeshSystem::install(std::unique_ptr<NavMeshData> mesh, NavBakeStats stats, uint64_t key,
                            std::shared_ptr<const std::vector<uint8_t>> data) {
  clearMesh();
  auto& memory = impl_->memory;
  std::erase_if(memory, [key](const Impl::Cached& c) { return c.key == key; });
  memory.push_front({key, std::move(data)});
  if (memory.size() > kMemoryCacheSize) memory.pop_back();

  dtCrowd* crowd = dtAllocCrowd();
  if (!crowd || !crowd->init(config_.maxAgents, kMaxAgentRadius, mesh->detourMesh())) {
    if (crowd) dtFreeCrowd(crowd);
    Log::error("Out of memory for the navigation crowd; agents stay where they are");
    crowd = nullptr;
  } else {
    // Medium-quality avoidance: adaptive sampling, cheap enough for dozens of agents.
    dtObstacleAvoidanceParams params = *crowd->getObstacleAvoidanceParams(0);
    params.velBias = 0.5f;
    params.adaptiveDivs = 7;
    params.adaptiveRings = 2;
    params.adaptiveDepth = 3;
    crowd->setObstacleAvoidanceParams(0, &params);
    crowd->getEditableFilter(0)->setIncludeFlags(0xffff);
    crowd->getEditableFilter(0)->setExcludeFlags(0);
  }
  impl_->mesh = std::move(mesh);
  impl_->meshKey = key;
  impl_->crowd = crowd;
  impl_->walks.assign(crowd ? static_cast<size_t>(config_.maxAgents) : 0u, Impl::Walk{});
  impl_->warnedFull = false;
  lastBake_ = stats;
  for (NavMeshAgent* a : agents_) joinCrowd(*a);
}

void NavMeshSystem::clearMesh() {
  for (NavMeshAgent* a : agents_) {
    if (a->crowdIndex_ >= 0) a->destinationQueued_ = a->hasDestination_;
    a->crowdIndex_ = -1;
    a->velocity_ = a->desiredVelocity_ = Vector3::zero();
  }
  impl_->dropCrowd();
  impl_->mesh.reset();
  impl_->meshKey = 0;
}

void NavMeshSystem::sceneUnloading(Scene&) {
  for (auto& job : jobs_) job->stale = true;
  clearMesh();
}

void NavMeshSystem::sceneLoaded(Scene& scene) {
  if (bakeInBackgroundMode()) bakeInBackground(scene.name());
  else bakeNow(scene.name());
}

// ---------------------------------------------------------------------------------------------
// Agents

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
  if (dtStatusFailed(query->findNearestPoly(pos, kPlacementExtents, impl_->filter(), &ref, nearest)) || !ref) {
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
  if (dtStatusFailed(query->findNearestPoly(pos, kDestinationExtents, impl_->filter(), &ref, nearest)) || !ref)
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
    return Vector3::distance(agent.transform().position() - Vector3::up() * agent.baseOffset, agent.destination_);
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
  if (dtStatusFailed(impl_->mesh->detourQuery()->findNearestPoly(pos, kPlacementExtents, impl_->filter(), &ref,
                                                                  nearest)) ||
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

// ---------------------------------------------------------------------------------------------

void registerNavTypes() { TypeRegistry::instance().add<NavMeshAgent, Component>("NavMeshAgent"); }

NavMeshSystem& installNav(Engine& engine, NavSystemConfig config) {
  if (NavMeshSystem* existing = NavMeshSystem::of(&engine)) return *existing;
  return engine.addSystem<NavMeshSystem>(engine, std::move(config));
}

}  // namespace engine
