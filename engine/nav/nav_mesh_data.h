// NavMeshData: one baked navigation mesh, loaded and ready for queries — the nearest point on
// the mesh, and paths as polygon corridors turned into corner lists. The navigation system
// owns the mesh of the current level (NavMeshSystem::mesh()); game code reaches it through the
// NavMesh facade. Main thread only: the queries share scratch buffers.
#pragma once

#include "engine/math/vector3.h"
#include "engine/nav/nav_mesh_path.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

class dtNavMesh;
class dtNavMeshQuery;

namespace engine {

// A point found on the mesh.
struct NavMeshHit {
  Vector3 position;    // on the mesh surface
  float distance = 0;  // from the query point, metres
  int mask = 0;        // area bit of the polygon found
};

class NavMeshData {
 public:
  // Loads Detour tile data (a bake result or a cache file); nullptr and an error when invalid.
  static std::unique_ptr<NavMeshData> create(const std::vector<uint8_t>& data);
  ~NavMeshData();
  NavMeshData(const NavMeshData&) = delete;
  NavMeshData& operator=(const NavMeshData&) = delete;

  // A complete path from `from` to `to` (both first moved to the nearest point of the mesh
  // within 2 m across and 4 m up or down) over the areas in `areaMask`. On success the corners
  // go into `path`; when there is no complete path (a sealed room, points off the mesh, an
  // empty mask) it returns false and leaves `path` untouched.
  bool calculatePath(const Vector3& from, const Vector3& to, int areaMask, NavMeshPath& path);
  // The nearest point of the mesh within `maxDistance` metres of `point`, or nullopt.
  std::optional<NavMeshHit> samplePosition(const Vector3& point, float maxDistance, int areaMask);

  int polygonCount() const;
  // Detour behind the facade: the crowd and the benchmarks use it; game code never does.
  dtNavMesh* detourMesh() const { return mesh_; }
  dtNavMeshQuery* detourQuery() const { return query_; }

 private:
  NavMeshData() = default;
  dtNavMesh* mesh_ = nullptr;
  dtNavMeshQuery* query_ = nullptr;
  // Scratch space of the path queries, kept to spare an allocation per query.
  std::vector<uint32_t> polys_;
  std::vector<float> straight_;
};

}  // namespace engine
