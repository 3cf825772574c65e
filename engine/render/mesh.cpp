/*
 * Edits CPU geometry while keeping bounds and version consistent with it. Whole replacements go
 * through swapGeometry, which filters the indices and recomputes the bounds, whereas appendQuad
 * only extends what is there. Changes to vertices or indices end in markChanged, which tells the
 * renderer its copy is stale.
 */
#include "engine/render/mesh.h"

namespace engine {

namespace {
GpuMeshRelease gRelease = nullptr;
}

void setGpuMeshRelease(GpuMeshRelease fn) { gRelease = fn; }

Mesh::~Mesh() {
  // A mesh that was never uploaded has no vertex array, and headless runs have no hook; both skip
  // the call.
  if (gRelease && gpu_.vao) gRelease(gpu_);
}

void Mesh::setGeometry(std::vector<Vertex> vertices, std::vector<uint32_t> indices) {
  swapGeometry(vertices, indices);
}

void Mesh::swapGeometry(std::vector<Vertex>& vertices, std::vector<uint32_t>& indices) {
  vertices_.swap(vertices);
  indices_.swap(indices);
  // Indices past the end would read outside the vertex buffer on the GPU: drop the triangle
  // (and a last incomplete one), keeping the others in order, in place.
  const size_t n = vertices_.size();
  size_t kept = 0;
  // With 4 vertices, indices 0 1 2, 0 2 9, 0 2 3 keep the first and last triangle: the last moves
  // into the second's place and 9 indices shrink to 6.
  for (size_t i = 0; i + 2 < indices_.size(); i += 3) {
    if (indices_[i] < n && indices_[i + 1] < n && indices_[i + 2] < n) {
      indices_[kept] = indices_[i];
      indices_[kept + 1] = indices_[i + 1];
      indices_[kept + 2] = indices_[i + 2];
      kept += 3;
    }
  }
  indices_.resize(kept);
  recalculateBounds();
  markChanged();
}

// Corners must run clockwise as seen from the front, and d should lie in the plane of a, b and c,
// which alone set the normal. With uvA (0, 0) and uvC (1, 1), b gets (0, 1) and d gets (1, 0).
void Mesh::appendQuad(const Vector3& a, const Vector3& b, const Vector3& c, const Vector3& d,
                      const Vector2& uvA, const Vector2& uvC, const Color& color) {
  Vector3 n = Vector3::cross(b - a, c - a).normalized();
  uint32_t base = static_cast<uint32_t>(vertices_.size());
  vertices_.push_back({a, n, uvA, color});
  vertices_.push_back({b, n, {uvA.x, uvC.y}, color});
  vertices_.push_back({c, n, uvC, color});
  vertices_.push_back({d, n, {uvC.x, uvA.y}, color});
  for (const Vector3* p : {&a, &b, &c, &d}) bounds_.encapsulate(*p);
  indices_.insert(indices_.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
  markChanged();
}

void Mesh::clear() {
  vertices_.clear();
  indices_.clear();
  bounds_ = Aabb{};
  markChanged();
}

void Mesh::recalculateNormals() {
  for (Vertex& v : vertices_) v.normal = {};
  for (size_t i = 0; i + 2 < indices_.size(); i += 3) {
    Vertex& a = vertices_[indices_[i]];
    Vertex& b = vertices_[indices_[i + 1]];
    Vertex& c = vertices_[indices_[i + 2]];
    // Left unnormalised on purpose of weighting: its length is twice the triangle's area, so
    // larger faces pull a shared vertex's normal harder.
    Vector3 n = Vector3::cross(b.position - a.position, c.position - a.position);
    a.normal += n;
    b.normal += n;
    c.normal += n;
  }
  for (Vertex& v : vertices_) {
    v.normal = v.normal.normalized();
    // Vertices in no triangle, or only in degenerate ones, sum to zero and get an upward normal
    // instead.
    if (v.normal.sqrMagnitude() == 0.0f) v.normal = Vector3::up();
  }
  markChanged();
}

// Needs no markChanged, as bounds are not part of the uploaded data.
void Mesh::recalculateBounds() {
  bounds_ = Aabb{};
  for (const Vertex& v : vertices_) bounds_.encapsulate(v.position);
}

}  // namespace engine
