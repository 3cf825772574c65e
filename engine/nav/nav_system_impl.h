// NavMeshSystem's private parts, shared by its three files: nav_mesh_system.cpp (the mesh of
// the level and the system's life), nav_bake.cpp (bakes, background jobs and caches) and
// nav_crowd_bridge.cpp (agents in Detour's crowd, the frame's step). Includes Detour; only
// this folder's .cpp files include it.
#pragma once

#include "engine/nav/nav_geometry.h"
#include "engine/nav/nav_mesh_data.h"
#include "engine/nav/nav_mesh_system.h"

#include <DetourCrowd.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

#include <atomic>
#include <deque>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace engine {

namespace nav_detail {

constexpr float kMaxAgentRadius = 1.0f;  // the crowd's neighbour grid and placement search
constexpr int kMaxStraightCorners = 256;
constexpr size_t kMemoryCacheSize = 4;

struct BakeOutput {
  std::shared_ptr<const std::vector<uint8_t>> data;
  NavBakeStats stats;
  std::vector<std::string> warnings;
};

// The bake with its disk cache. No engine state and no logging: it may run on a worker.
BakeOutput bakeOrLoad(const NavGeometry& geometry, const NavBuildSettings& settings,
                      const std::filesystem::path& cacheDir, const std::string& name, uint64_t key);

}  // namespace nav_detail

struct NavMeshSystem::Impl {
  struct Cached {
    uint64_t key;
    std::shared_ptr<const std::vector<uint8_t>> data;
  };
  std::unique_ptr<NavMeshData> mesh;
  uint64_t meshKey = 0;
  dtCrowd* crowd = nullptr;
  std::deque<Cached> memory;  // newest first
  mutable std::vector<float> straight = std::vector<float>(nav_detail::kMaxStraightCorners * 3);
  bool warnedFull = false;

  ~Impl() { dropCrowd(); }
  void dropCrowd() {
    if (crowd) dtFreeCrowd(crowd);
    crowd = nullptr;
  }
  const dtQueryFilter* filter() const { return crowd->getFilter(0); }

  // At most the metres left along the corridor: the walk through the crowd's few next corners.
  static float walkLowerBound(const dtCrowdAgent& ag);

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
  float corridorDistance(const dtCrowdAgent& ag, int index) const;
  void forgetWalk(int index) {
    if (index >= 0 && static_cast<size_t>(index) < walks.size())
      walks[static_cast<size_t>(index)].valid = false;
  }
};

struct NavMeshSystem::BakeJob {
  NavGeometry geometry;
  NavBuildSettings settings;
  std::filesystem::path cacheDir;
  std::string name;
  uint64_t key = 0;
  nav_detail::BakeOutput output;
  std::atomic<bool> done{false};
  bool stale = false;  // a newer bake or scene replaced it: its result is dropped
  std::thread worker;
};

}  // namespace engine
