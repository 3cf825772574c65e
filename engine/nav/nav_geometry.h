// NavGeometry: the world-space triangles a navmesh is baked from, and their collection from an
// engine's static colliders. collectStaticGeometry runs on the main thread (it reads
// components); the NavGeometry it returns is plain data that a bake thread may own.
//
// What counts as static: every enabled, non-trigger BoxCollider, SphereCollider, CapsuleCollider
// and MeshCollider of an active object, unless it moves with a dynamic (non-kinematic) Rigidbody
// or belongs to an object that carries a NavMeshAgent (an agent must not block its own mesh).
// Spheres and capsules enter as their bounding boxes. Character capsules never count.
#pragma once

#include "engine/math/vector3.h"

#include <cstdint>
#include <vector>

namespace engine {

class Engine;

struct NavGeometry {
  std::vector<float> vertices;  // x, y, z per vertex
  std::vector<int> indices;     // three per triangle
  // Boxes (colliders are solid): eight corners of 3 floats each, as addBox takes them. The bake
  // fills them, so that no floor is found inside a wall block, only on top of it.
  std::vector<float> solids;

  int vertexCount() const { return static_cast<int>(vertices.size() / 3); }
  int triangleCount() const { return static_cast<int>(indices.size() / 3); }
  int solidCount() const { return static_cast<int>(solids.size() / 24); }
  bool empty() const { return indices.empty(); }

  void addTriangle(const Vector3& a, const Vector3& b, const Vector3& c);
  // A solid box given by its eight corners: corner i has bit 0 = +x, bit 1 = +y, bit 2 = +z.
  void addBox(const Vector3 (&corners)[8]);
  // An axis-aligned box.
  void addBox(const Vector3& min, const Vector3& max);
};

NavGeometry collectStaticGeometry(const Engine& engine);

}  // namespace engine
