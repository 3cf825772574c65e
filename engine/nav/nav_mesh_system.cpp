/*
 * Swaps the level's navmesh and the crowd built on it as one unit, following scene changes.
 * Unloading drops both and marks running bakes stale; loading starts a new bake, in the background
 * or at once. A new mesh goes in through install(), which clears the old state first, builds a
 * crowd on the new mesh and then lets the registered agents join. Agents are held as plain
 * pointers, so the destructor cuts their link back to the system.
 */
#include "engine/nav/nav_mesh_system.h"

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/reflection.h"
#include "engine/nav/nav_mesh_agent.h"
#include "engine/nav/nav_system_impl.h"

#include <algorithm>

namespace engine {

using namespace nav_detail;

NavMeshSystem::NavMeshSystem(Engine& engine, NavSystemConfig config)
    : engine_(engine), config_(std::move(config)), impl_(std::make_unique<Impl>()) {
  // A limit of 0 or less becomes 1, so the crowd and the walk table get a positive size.
  config_.maxAgents = std::max(1, config_.maxAgents);
}

NavMeshSystem::~NavMeshSystem() {
  // Destroying a std::thread that is still joinable ends the program, so running bakes are waited
  // for here.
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

void NavMeshSystem::install(std::unique_ptr<NavMeshData> mesh, NavBakeStats stats, uint64_t key,
                            std::shared_ptr<const std::vector<uint8_t>> data) {
  // Takes the agents out of the old crowd before it is freed; their indices mean nothing in the
  // new one.
  clearMesh();
  auto& memory = impl_->memory;
  // A key is kept once: a level used again moves to the front, and the oldest entry drops out
  // beyond kMemoryCacheSize.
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
    // Detour passes a polygon that has at least one included flag and no excluded one, so any flag
    // bit will do here.
    crowd->getEditableFilter(0)->setIncludeFlags(0xffff);
    crowd->getEditableFilter(0)->setExcludeFlags(0);
  }
  // Moving the unique_ptr leaves the mesh object at its address, so the pointer given to the crowd
  // stays valid.
  impl_->mesh = std::move(mesh);
  impl_->meshKey = key;
  impl_->crowd = crowd;
  impl_->walks.assign(crowd ? static_cast<size_t>(config_.maxAgents) : 0u, Impl::Walk{});
  impl_->warnedFull = false;
  lastBake_ = std::move(stats);
  // Comes last because joining needs the mesh, the crowd and its walk table in place.
  for (NavMeshAgent* a : agents_) joinCrowd(*a);
}

void NavMeshSystem::clearMesh() {
  for (NavMeshAgent* a : agents_) {
    // Only agents that were in the crowd get their destination queued again; one still waiting
    // keeps the flag it has.
    if (a->crowdIndex_ >= 0) a->destinationQueued_ = a->hasDestination_;
    a->crowdIndex_ = -1;
    a->velocity_ = a->desiredVelocity_ = Vector3::zero();
  }
  // The crowd works on the mesh, so it is freed first.
  impl_->dropCrowd();
  impl_->mesh.reset();
  impl_->meshKey = 0;
}

void NavMeshSystem::sceneUnloading(Scene&) {
  // Workers are not waited for here; the flag keeps a mesh of the old level from being installed
  // in the next one.
  for (auto& job : jobs_) job->stale = true;
  clearMesh();
}

void NavMeshSystem::sceneLoaded(Scene& scene) {
  if (bakeInBackgroundMode())
    bakeInBackground(scene.name());
  else
    bakeNow(scene.name());
}

void registerNavTypes() { TypeRegistry::instance().add<NavMeshAgent, Component>(); }

NavMeshSystem& installNav(Engine& engine, NavSystemConfig config) {
  if (NavMeshSystem* existing = NavMeshSystem::of(&engine)) return *existing;
  return engine.addSystem<NavMeshSystem>(engine, std::move(config));
}

}  // namespace engine
