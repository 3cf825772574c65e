// NavMesh: the path queries game code makes on the current level's navigation mesh — a route
// from one point to another as corners (the route line to the exit), and the nearest point on
// the mesh (a patrol point that agents can reach). Acts on the current engine's NavMeshSystem;
// while the level's mesh is still baking, or when there is no navigation system, every query
// finds nothing. Main thread only.
#pragma once

#include "engine/math/vector3.h"
#include "engine/nav/nav_mesh_data.h"
#include "engine/nav/nav_mesh_path.h"

#include <optional>

namespace engine {

class NavMesh {
 public:
  // Area mask with every area: bit i stands for area i ("Walkable" is area 0).
  static constexpr int AllAreas = -1;
  static constexpr int kAllAreas = AllAreas;

  // A complete path from `from` to `to` over the areas of `areaMask`, corners from start to end
  // into `path`. Returns false, leaving `path` untouched, when there is none (see NavMeshData).
  static bool calculatePath(const Vector3& from, const Vector3& to, int areaMask, NavMeshPath& path);
  // The nearest point of the mesh within `maxDistance` metres, or nullopt.
  static std::optional<NavMeshHit> samplePosition(const Vector3& point, float maxDistance, int areaMask);
  // Whether the current level's mesh is ready for queries.
  static bool isReady();
};

}  // namespace engine
