/*
 * Turns the height samples into triangles in two steps: buildTerrainGrid() makes positions and
 * indices, and buildTerrainMesh() adds texture coordinates and normals for drawing. Both walk the
 * samples row by row along z, so a sample has the same vertex number in each.
 */
#include "engine/terrain/terrain_mesh.h"

#include "engine/render/mesh.h"
#include "engine/terrain/terrain_data.h"

namespace engine {

TerrainGrid buildTerrainGrid(const TerrainData& data) {
  const int w = data.heightmapWidth();
  const int h = data.heightmapHeight();
  TerrainGrid grid;
  grid.positions.reserve(static_cast<size_t>(w) * h);
  for (int z = 0; z < h; ++z)
    for (int x = 0; x < w; ++x) {
      // Dividing by w - 1 puts the last sample exactly on the far edge: 5 samples over 64 m stand
      // 16 m apart.
      const float fx = static_cast<float>(x) / static_cast<float>(w - 1);
      const float fz = static_cast<float>(z) / static_cast<float>(h - 1);
      grid.positions.push_back({fx * data.size.x, data.heightSample(x, z) * data.size.y, fz * data.size.z});
    }
  grid.indices.reserve(static_cast<size_t>(w - 1) * (h - 1) * 6);
  for (int z = 0; z + 1 < h; ++z)
    for (int x = 0; x + 1 < w; ++x) {
      // With w = 5, the square at x = 1, z = 2 has corners 11, 12, 16 and 17.
      const uint32_t a = static_cast<uint32_t>(z * w + x);
      const uint32_t b = a + 1;                         // +x
      const uint32_t c = a + static_cast<uint32_t>(w);  // +z
      const uint32_t d = c + 1;
      // Clockwise seen from above in the left-handed world: the faces look up.
      grid.indices.insert(grid.indices.end(), {a, c, b, b, c, d});
    }
  return grid;
}

// The grid must come from the same data, since its positions are indexed with the data's
// dimensions.
std::shared_ptr<Mesh> buildTerrainMesh(const TerrainData& data, const TerrainGrid& grid) {
  const int w = data.heightmapWidth();
  const int h = data.heightmapHeight();
  std::vector<Vertex> vertices;
  vertices.reserve(grid.positions.size());
  for (int z = 0; z < h; ++z)
    for (int x = 0; x < w; ++x) {
      Vertex v;
      v.position = grid.positions[static_cast<size_t>(z) * w + x];
      v.uv = {static_cast<float>(x) / static_cast<float>(w - 1),
              static_cast<float>(z) / static_cast<float>(h - 1)};
      vertices.push_back(v);
    }
  auto mesh = std::make_shared<Mesh>();
  mesh->setGeometry(std::move(vertices), grid.indices);
  // Normals and bounds are worked out from the geometry, so it has to be set first.
  mesh->recalculateNormals();
  mesh->recalculateBounds();
  return mesh;
}

}  // namespace engine
