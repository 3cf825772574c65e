// NavGeometrySource: the triangles the navigation module bakes its navmesh from, kept on the
// labyrinth's root object by the level builder — floors, walls and solid props, in world space.
// The navigation module collects every active one (collectAll) when it bakes; walkable parts
// are found by slope there, so walls may simply be included.
#pragma once

#include "engine/core/component.h"
#include "engine/core/reflection.h"
#include "engine/math/vector3.h"

#include <vector>

namespace engine {

class Engine;

class NavGeometrySource : public Component {
 public:
  std::vector<Vector3> vertices;  // world space
  std::vector<int> indices;       // three per triangle

  size_t triangleCount() const { return indices.size() / 3; }
  void addTriangles(const std::vector<Vector3>& verts, const std::vector<uint32_t>& idx);

  // Every active source of `engine`, merged into one vertex and index list.
  static void collectAll(const Engine& engine, std::vector<Vector3>& vertices, std::vector<int>& indices);

  static constexpr const char* kTypeName = "NavGeometrySource";
  static void reflect(TypeBuilder<NavGeometrySource>& t);
};

}  // namespace engine
