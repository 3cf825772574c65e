// The navmesh bake: Recast voxelises the static geometry, keeps what a walker can stand on and
// reach (slope, step height, headroom, clearance from walls), and Detour packs the polygons
// into one tile of navmesh data. Pure functions with no engine state: the navigation system
// calls them on a worker thread while a level loads, or inline in headless runs.
#pragma once

#include "engine/nav/nav_build_settings.h"
#include "engine/nav/nav_geometry.h"

#include <cstdint>
#include <string>
#include <vector>

namespace engine {

struct NavBakeResult {
  std::vector<uint8_t> data;  // Detour tile data, ready for NavMeshData::create
  int polygons = 0;
  std::string error;  // why nothing was baked; empty on success
  bool ok() const { return !data.empty(); }
};

// Bakes `geometry`; on failure the result carries no data and says why.
NavBakeResult bakeNavMesh(const NavGeometry& geometry, const NavBuildSettings& settings);

// A 64-bit key of the geometry, the settings and the data format: two bakes with the same key
// give the same mesh, so a cached mesh with that key can be used instead.
uint64_t navBakeKey(const NavGeometry& geometry, const NavBuildSettings& settings);

}  // namespace engine
