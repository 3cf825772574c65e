/*
 * Gathers triangle meshes into flat vertex and index lists. Each append shifts the incoming
 * indices by the number of vertices already there, so every mesh keeps pointing at its own
 * corners.
 */
#include "engine/levels/nav_geometry_source.h"

#include "engine/core/engine.h"

namespace engine {

void NavGeometrySource::addTriangles(const std::vector<Vector3>& verts, const std::vector<uint32_t>& idx) {
  // Taken before the insert: with 4 vertices held, incoming indices 0, 1, 2 become 4, 5, 6.
  int base = static_cast<int>(vertices.size());
  vertices.insert(vertices.end(), verts.begin(), verts.end());
  for (uint32_t i : idx) indices.push_back(base + static_cast<int>(i));
}

void NavGeometrySource::collectAll(const Engine& engine, std::vector<Vector3>& vertices,
                                   std::vector<int>& indices) {
  for (NavGeometrySource* s : engine.findObjectsOfType<NavGeometrySource>()) {
    int base = static_cast<int>(vertices.size());
    int n = static_cast<int>(s->vertices.size());
    vertices.insert(vertices.end(), s->vertices.begin(), s->vertices.end());
    // The bound drops an incomplete last triangle: 7 indices give two. The output lists are
    // appended to, not cleared.
    for (size_t i = 0; i + 2 < s->indices.size(); i += 3) {
      int a = s->indices[i], b = s->indices[i + 1], c = s->indices[i + 2];
      // A hand-edited source with bad indices loses those triangles, not the bake.
      if (a < 0 || b < 0 || c < 0 || a >= n || b >= n || c >= n) continue;
      indices.insert(indices.end(), {base + a, base + b, base + c});
    }
  }
}

void NavGeometrySource::reflect(TypeBuilder<NavGeometrySource>& t) {
  t.field("vertices", &NavGeometrySource::vertices);
  t.field("indices", &NavGeometrySource::indices);
}

}  // namespace engine
