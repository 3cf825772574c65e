// NavMeshPath: the result of a path query — the corners from the start to the end, the points
// where the straight walk changes direction. Game code keeps one and hands it to every query
// (NavMesh::calculatePath); a failed query leaves it as it was, so a route line can keep
// showing the last good route. Plain data, main thread.
#pragma once

#include "engine/math/vector3.h"

#include <vector>

namespace engine {

enum class NavMeshPathStatus {
  Complete,  // the path reaches the end point
  Partial,   // the path ends as close to the end point as the mesh allows
  Invalid,   // no path has been found into this object yet
};

class NavMeshPath {
 public:
  // World-space corners, first = start (on the mesh), last = end (on the mesh).
  const std::vector<Vector3>& corners() const { return corners_; }
  NavMeshPathStatus status() const { return status_; }
  // Length of the walk along the corners, in metres.
  float length() const;
  // Forgets the corners; status becomes Invalid.
  void clearCorners();

 private:
  friend class NavMeshData;
  std::vector<Vector3> corners_;
  NavMeshPathStatus status_ = NavMeshPathStatus::Invalid;
};

}  // namespace engine
