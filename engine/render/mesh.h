// Mesh: triangle geometry shared by renderers and colliders (a built-in primitive, a glTF model,
// or geometry made in code such as the labyrinth's walls). It keeps its data on the CPU, so it
// works in headless runs; the renderer uploads it to the GPU on first use and again after
// markChanged(). Vertices are in the engine's left-handed space; a triangle is front-facing when
// its corners run clockwise as seen by the viewer (normal = cross(b - a, c - a) points at them).
// Meshes are assets: shared, immutable once handed out, except meshes owned by their maker.
#pragma once

#include "engine/core/reflection.h"
#include "engine/math/color.h"
#include "engine/math/vector2.h"
#include "engine/math/vector3.h"
#include "engine/render/aabb.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace engine {

struct Vertex {
  Vector3 position;
  Vector3 normal{0, 1, 0};
  Vector2 uv;
  Color color = Color::white();
};

// The renderer's GPU copy of a mesh; `context` tells which GL context it belongs to, so a mesh
// that outlives a window is uploaded again into the next one.
struct GpuMeshSlot {
  uint32_t vao = 0, vbo = 0, ibo = 0;
  uint64_t version = 0;
  uint32_t context = 0;
  uint32_t vertexCapacity = 0, indexCapacity = 0;
};

class Mesh : public AssetBase {
 public:
  Mesh() = default;
  ~Mesh() override;

  const std::vector<Vertex>& vertices() const { return vertices_; }
  const std::vector<uint32_t>& indices() const { return indices_; }
  void setGeometry(std::vector<Vertex> vertices, std::vector<uint32_t> indices);
  // setGeometry for geometry rebuilt every frame: the mesh takes the contents of `vertices` and
  // `indices` and hands its previous ones back in them, so their memory is used again.
  void swapGeometry(std::vector<Vertex>& vertices, std::vector<uint32_t>& indices);
  // Adds `other` transformed by `transform` (a point mapper) with normals through `rotate`.
  template <class PointFn, class DirFn>
  void append(const Mesh& other, PointFn transform, DirFn rotate);
  void appendQuad(const Vector3& a, const Vector3& b, const Vector3& c, const Vector3& d, const Vector2& uvA,
                  const Vector2& uvC, const Color& color = Color::white());
  void clear();

  size_t triangleCount() const { return indices_.size() / 3; }
  const Aabb& bounds() const { return bounds_; }
  void recalculateNormals();
  void recalculateBounds();
  // Call after editing the geometry so the GPU copy is refreshed.
  void markChanged() { ++version_; }
  uint64_t version() const { return version_; }
  // Geometry edited every frame (trails, particles) uses a streaming buffer.
  bool dynamic = false;

  GpuMeshSlot& gpu() const { return gpu_; }

 private:
  std::vector<Vertex> vertices_;
  std::vector<uint32_t> indices_;
  Aabb bounds_;
  uint64_t version_ = 1;
  mutable GpuMeshSlot gpu_;
};

template <class PointFn, class DirFn>
void Mesh::append(const Mesh& other, PointFn transform, DirFn rotate) {
  uint32_t base = static_cast<uint32_t>(vertices_.size());
  vertices_.reserve(vertices_.size() + other.vertices_.size());
  for (Vertex v : other.vertices_) {
    v.position = transform(v.position);
    v.normal = rotate(v.normal).normalized();
    bounds_.encapsulate(v.position);
    vertices_.push_back(v);
  }
  indices_.reserve(indices_.size() + other.indices_.size());
  for (uint32_t i : other.indices_) indices_.push_back(base + i);
  markChanged();
}

// Frees a GPU copy when its mesh goes away (set by the renderer while a GL context lives).
using GpuMeshRelease = void (*)(GpuMeshSlot&);
void setGpuMeshRelease(GpuMeshRelease fn);

}  // namespace engine
