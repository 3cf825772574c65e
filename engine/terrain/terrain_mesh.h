// Geometry of a terrain: one vertex per height sample, two triangles per grid square, in the
// terrain object's local space (the -x/-z corner at the origin). The same grid feeds the
// renderer's mesh and the static collider, so what the player sees is what the feet stand on.
// Called by Terrain when its data changes; no state.
#pragma once

#include "engine/math/vector3.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace engine {

class Mesh;
class TerrainData;

struct TerrainGrid {
  std::vector<Vector3> positions;
  std::vector<uint32_t> indices;  // front faces point up
};

TerrainGrid buildTerrainGrid(const TerrainData& data);
// A lit mesh of the grid: smooth normals, uv 0..1 across the whole terrain.
std::shared_ptr<Mesh> buildTerrainMesh(const TerrainData& data, const TerrainGrid& grid);

}  // namespace engine
