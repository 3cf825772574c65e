#include "engine/physics/mesh_collider.h"

#include "engine/core/log.h"

#include <atomic>

namespace engine {

namespace {
// Versions are unique across all meshes, so a copy never looks like an unchanged original.
std::atomic<uint64_t> gNextVersion{1};
}  // namespace

void MeshCollider::setTriangles(std::vector<Vector3> vertices, std::vector<uint32_t> indices) {
  version_ = gNextVersion++;
  vertices_.clear();
  indices_.clear();
  if (indices.size() % 3 != 0) {
    Log::error("'{}': MeshCollider got {} indices, not three per triangle; the mesh is left empty",
               gameObject().name(), indices.size());
    return;
  }
  for (uint32_t i : indices) {
    if (i >= vertices.size()) {
      Log::error("'{}': MeshCollider index {} is past its {} vertices; the mesh is left empty",
                 gameObject().name(), i, vertices.size());
      return;
    }
  }
  vertices_ = std::move(vertices);
  indices_.assign(indices.begin(), indices.end());
}

ColliderShape MeshCollider::shape() const {
  ColliderShape s;
  s.kind = ColliderShape::Kind::Mesh;
  s.center = center;
  // Data loaded into the fields without setTriangles() is told apart by its size.
  s.meshVersion = version_ ^ (static_cast<uint64_t>(vertices_.size()) << 40) ^
                  (static_cast<uint64_t>(indices_.size()) << 20);
  return s;
}

void MeshCollider::reflect(TypeBuilder<MeshCollider>& t) {
  t.field("vertices", &MeshCollider::vertices_);
  t.field("indices", &MeshCollider::indices_);
}

}  // namespace engine
