// MeshCollider: a static triangle mesh (the labyrinth's walls and floors). The level builder
// fills it from code with setTriangles(); the triangles are in the object's local space and
// one-sided hits are not assumed (rays hit both faces). A mesh collider never moves with a
// Rigidbody: on a body it stays static and a warning is logged. See Collider for the lifecycle.
#pragma once

#include "engine/physics/collider.h"

#include <vector>

namespace engine {

class MeshCollider : public Collider {
 public:
  // Replaces the mesh: `indices` holds three vertex indices per triangle. Bad data (a count
  // that is not a multiple of three, an index past the vertices) logs an error and leaves the
  // mesh empty.
  void setTriangles(std::vector<Vector3> vertices, std::vector<uint32_t> indices);
  const std::vector<Vector3>& vertices() const { return vertices_; }
  const std::vector<int>& indices() const { return indices_; }
  size_t triangleCount() const { return indices_.size() / 3; }

  ColliderShape shape() const override;
  static constexpr const char* kTypeName = "MeshCollider";
  static void reflect(TypeBuilder<MeshCollider>& t);

 private:
  std::vector<Vector3> vertices_;
  std::vector<int> indices_;  // int so that scenes and copies carry them as a plain field
  uint64_t version_ = 0;
};

}  // namespace engine
