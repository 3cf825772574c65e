/*
 * Measures a route corner by corner and resets it to the state it had before its first query.
 */
#include "engine/nav/nav_mesh_path.h"

namespace engine {

// Sums neighbouring pairs, so zero or one corner gives 0; corners (0,0,0), (3,0,0), (3,0,4) give 3
// + 4 = 7.
float NavMeshPath::length() const {
  float total = 0.0f;
  for (size_t i = 1; i < corners_.size(); ++i) total += Vector3::distance(corners_[i - 1], corners_[i]);
  return total;
}

void NavMeshPath::clearCorners() {
  corners_.clear();
  status_ = NavMeshPathStatus::Invalid;
}

}  // namespace engine
