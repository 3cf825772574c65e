// NavMeshSystem: the navigation of one Engine — the level's navmesh and the crowd of agents on
// it. installNav(engine) adds it. When a scene has been loaded (sceneLoaded) it collects the
// static colliders and bakes their navmesh: on a worker thread in the windowed game, so the
// scene switch goes on while agents wait for the mesh, and at once in headless runs. A bake is
// skipped when the same geometry was baked before: in memory (the last few levels of this run)
// or on disk in the cache folder (NavMeshCache). Test worlds that build a level in code call
// bakeNow(). Every frame's navigate(dt) moves the crowd and writes the agents' transforms.
//
// Threads: everything here runs on the main thread except the bake job, which owns copies of
// its input and hands its result back through navigate() (or waitForBake()).
#pragma once

#include "engine/core/engine_system.h"
#include "engine/math/vector3.h"
#include "engine/nav/nav_build_settings.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class Engine;
class NavMeshAgent;
class NavMeshData;

enum class NavBakeMode {
  Auto,  // background in the windowed game, synchronous headless
  Background,
  Synchronous,
};

struct NavSystemConfig {
  // Where baked meshes are kept between runs; empty keeps them in memory only. The game passes
  // "<data dir>/navcache"; test worlds a folder in their temporary data dir.
  std::filesystem::path cacheDir;
  NavBakeMode bakeMode = NavBakeMode::Auto;
  NavBuildSettings build;
  int maxAgents = 256;  // agents that can walk at once; more are left standing (logged)
};

// Where the last mesh came from.
enum class NavBakeSource { None, Baked, MemoryCache, DiskCache };

struct NavBakeStats {
  NavBakeSource source = NavBakeSource::None;
  uint64_t key = 0;
  int triangles = 0;     // input triangles
  int polygons = 0;      // navmesh polygons
  double seconds = 0.0;  // time the bake (or cache read) took
  std::string error;     // why there is no mesh, when there is none
};

class NavMeshSystem final : public EngineSystem {
 public:
  NavMeshSystem(Engine& engine, NavSystemConfig config);
  ~NavMeshSystem() override;

  Engine& engine() const { return engine_; }
  const NavSystemConfig& config() const { return config_; }
  void setCacheDir(std::filesystem::path dir) { config_.cacheDir = std::move(dir); }
  void setBakeMode(NavBakeMode mode) { config_.bakeMode = mode; }

  // The current level's mesh, or nullptr while none is ready.
  NavMeshData* mesh() const;
  // Bakes the engine's static colliders now (or takes the cached mesh) and puts the agents on
  // it. False when there is no mesh: a failed bake is logged, and so is a scene without static
  // colliders when it has agents. Replaces a pending background bake.
  bool bakeNow(const std::string& cacheName = "scene");
  // Starts a bake on a worker thread; navigate() installs its result when it is done.
  void bakeInBackground(const std::string& cacheName = "scene");
  // Whether a background bake is running.
  bool isBaking() const;
  // Waits for a background bake and installs its result (tests; the game never blocks).
  void waitForBake();
  // Drops the mesh; agents wait in place until the next one.
  void clearMesh();

  const NavBakeStats& lastBake() const { return lastBake_; }
  int bakeCount() const { return bakeCount_; }  // real bakes, cache hits not counted
  size_t agentCount() const { return agents_.size(); }

  void navigate(float dt) override;
  void sceneUnloading(Scene& scene) override;
  void sceneLoaded(Scene& scene) override;

  // The navigation system of `engine`, or nullptr.
  static NavMeshSystem* of(const Engine* engine);

 private:
  friend class NavMeshAgent;
  struct Impl;
  struct BakeJob;

  void addAgent(NavMeshAgent& agent);
  void removeAgent(NavMeshAgent& agent);
  // Crowd membership; joining needs the mesh and mesh under the agent.
  bool joinCrowd(NavMeshAgent& agent);
  void leaveCrowd(NavMeshAgent& agent);
  bool sendDestination(NavMeshAgent& agent, const Vector3& target);
  void resetTarget(NavMeshAgent& agent);
  float remainingDistance(const NavMeshAgent& agent) const;
  bool pathPending(const NavMeshAgent& agent) const;
  bool hasPath(const NavMeshAgent& agent) const;
  Vector3 agentPosition(const NavMeshAgent& agent) const;
  Vector3 steeringTarget(const NavMeshAgent& agent) const;
  bool warp(NavMeshAgent& agent, const Vector3& position);

  void install(std::unique_ptr<NavMeshData> mesh, NavBakeStats stats, uint64_t key,
               std::shared_ptr<const std::vector<uint8_t>> data);
  void pollBake();
  bool noGeometry(const std::string& cacheName);
  void reapFinishedJobs();
  bool bakeInBackgroundMode() const;

  Engine& engine_;
  NavSystemConfig config_;
  std::unique_ptr<Impl> impl_;
  std::vector<NavMeshAgent*> agents_;
  std::vector<std::unique_ptr<BakeJob>> jobs_;  // [last] is current; older ones finish and go
  NavBakeStats lastBake_;
  int bakeCount_ = 0;
};

// Adds a NavMeshSystem to `engine` (once; a second call returns the first system, unchanged).
NavMeshSystem& installNav(Engine& engine, NavSystemConfig config = {});
// Registers NavMeshAgent with the reflection registry.
void registerNavTypes();

}  // namespace engine
