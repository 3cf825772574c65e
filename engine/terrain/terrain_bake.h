// Bakes a terrain's look into one colour texture: every texel mixes the texture layers by the
// weight map (interpolated between cell centres), each layer repeated every tileSize metres.
// The terrain then draws as one lit mesh with the standard material, so the renderer needs no
// shader of its own for it. Layer textures are box-filtered down to the bake's density first,
// so a fine texture does not shimmer. Costs one pass over the output per layer; the Terrain
// calls it once when a window is open (headless runs skip it).
#pragma once

#include <memory>
#include <vector>

namespace engine {

class Texture;
class TerrainData;

struct TerrainBakeLayer {
  std::shared_ptr<Texture> texture;  // empty: mid grey
  float tileSize = 4.0f;             // metres one repeat covers
};

// A square texture of `resolution` texels over the whole terrain (uv 0..1 as the mesh's).
std::shared_ptr<Texture> bakeTerrainTexture(const TerrainData& data,
                                            const std::vector<TerrainBakeLayer>& layers, int resolution);

}  // namespace engine
