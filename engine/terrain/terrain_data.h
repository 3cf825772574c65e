// TerrainData: the numbers of one terrain — its size in metres, a grid of heights (0..1 of
// size.y) and the weight map: for every cell of a grid of alphamapWidth × alphamapHeight cells,
// one weight 0..1 per texture layer. Rows run along z (row 0 is the terrain's -z edge), columns
// along x. The Terrain component fills it from its designer textures; tests and tools may fill
// it in code. Game code reads it (footsteps pick a sound by the layer under the feet).
// Plain data, main thread only.
#pragma once

#include "engine/math/vector3.h"

#include <vector>

namespace engine {

// A block of the weight map: rows × columns × layers, laid out row by row, layer fastest.
struct AlphamapTable {
  int rows = 0;
  int columns = 0;
  int layers = 0;
  std::vector<float> values;

  float at(int row, int column, int layer) const {
    return values[(static_cast<size_t>(row) * columns + column) * layers + layer];
  }
  size_t size() const { return values.size(); }
};

class TerrainData {
 public:
  Vector3 size{64.0f, 4.0f, 64.0f};  // metres along x, highest point, metres along z

  // Heights: width × height samples spread over the whole size, each 0..1 of size.y. Fewer
  // than 2 samples a side, or a count that does not match, logs an error and keeps a flat 2×2.
  void setHeights(int width, int height, std::vector<float> values);
  int heightmapWidth() const { return heightWidth_; }
  int heightmapHeight() const { return heightHeight_; }
  float heightSample(int x, int z) const;  // 0..1, clamped to the grid
  // Height in metres at a point given as 0..1 across x and z (bilinear, clamped to the edges).
  float interpolatedHeight(float u, float v) const;

  // Weights: `values` holds width × height × layers floats, row by row (rows along z), layer
  // fastest. A count that does not match logs an error and keeps the map as it was.
  void setAlphamaps(int width, int height, int layers, std::vector<float> values);
  int alphamapWidth() const { return alphaWidth_; }
  int alphamapHeight() const { return alphaHeight_; }
  int alphamapLayers() const { return alphaLayers_; }
  float weight(int row, int column, int layer) const;
  // The block starting at column x, row y, `width` columns by `height` rows (clamped to the map).
  AlphamapTable getAlphamaps(int x, int y, int width, int height) const;

 private:
  int heightWidth_ = 2;
  int heightHeight_ = 2;
  std::vector<float> heights_ = std::vector<float>(4, 0.0f);
  int alphaWidth_ = 0;
  int alphaHeight_ = 0;
  int alphaLayers_ = 0;
  std::vector<float> weights_;
};

}  // namespace engine
