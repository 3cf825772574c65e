/*
 * Stores a terrain's height grid and layer weights as flat arrays and answers lookups on them. The
 * setters check the array length against the dimensions before storing, and the lookups rely on
 * that match when they compute an index. Heights outside the grid take the edge value, while
 * weights outside the map read as zero.
 */
#include "engine/terrain/terrain_data.h"

#include "engine/core/log.h"
#include "engine/math/mathf.h"

#include <algorithm>
#include <cmath>

namespace engine {

void TerrainData::setHeights(int width, int height, std::vector<float> values) {
  // Two samples a side is the minimum because buildTerrainGrid() divides by the sample count minus
  // one.
  if (width < 2 || height < 2 || values.size() != static_cast<size_t>(width) * height) {
    Log::error(
        "TerrainData: a height map needs at least 2x2 samples and width x height values; got {}x{} "
        "with {} values, keeping a flat terrain",
        width, height, values.size());
    heightWidth_ = heightHeight_ = 2;
    heights_.assign(4, 0.0f);
    return;
  }
  heightWidth_ = width;
  heightHeight_ = height;
  heights_ = std::move(values);
}

float TerrainData::heightSample(int x, int z) const {
  // Clamping lets interpolatedHeight() ask for the neighbour past the last sample.
  x = std::clamp(x, 0, heightWidth_ - 1);
  z = std::clamp(z, 0, heightHeight_ - 1);
  return heights_[static_cast<size_t>(z) * heightWidth_ + x];
}

float TerrainData::interpolatedHeight(float u, float v) const {
  // With 5 samples, u = 0.6 gives fx = 2.4: 40% of the way from sample 2 to sample 3. At u = 1, fx
  // is 4 and tx is 0, so the clamped neighbour adds nothing.
  const float fx = Mathf::clamp01(u) * static_cast<float>(heightWidth_ - 1);
  const float fz = Mathf::clamp01(v) * static_cast<float>(heightHeight_ - 1);
  const int x0 = static_cast<int>(std::floor(fx));
  const int z0 = static_cast<int>(std::floor(fz));
  const float tx = fx - static_cast<float>(x0);
  const float tz = fz - static_cast<float>(z0);
  const float a = heightSample(x0, z0) + (heightSample(x0 + 1, z0) - heightSample(x0, z0)) * tx;
  const float b = heightSample(x0, z0 + 1) + (heightSample(x0 + 1, z0 + 1) - heightSample(x0, z0 + 1)) * tx;
  return (a + (b - a) * tz) * size.y;
}

void TerrainData::setAlphamaps(int width, int height, int layers, std::vector<float> values) {
  if (width < 1 || height < 1 || layers < 1 ||
      values.size() != static_cast<size_t>(width) * height * layers) {
    Log::error(
        "TerrainData: a weight map needs width x height x layers values; got {}x{}x{} with {} values, "
        "keeping the previous map",
        width, height, layers, values.size());
    return;
  }
  // Reached only after the check, so the dimensions and the weights change together.
  alphaWidth_ = width;
  alphaHeight_ = height;
  alphaLayers_ = layers;
  weights_ = std::move(values);
}

float TerrainData::weight(int row, int column, int layer) const {
  if (row < 0 || row >= alphaHeight_ || column < 0 || column >= alphaWidth_ || layer < 0 ||
      layer >= alphaLayers_)
    return 0.0f;
  // With 3 columns and 2 layers, row 1, column 2, layer 1 is (1 * 3 + 2) * 2 + 1 = 11.
  return weights_[(static_cast<size_t>(row) * alphaWidth_ + column) * alphaLayers_ + layer];
}

AlphamapTable TerrainData::getAlphamaps(int x, int y, int width, int height) const {
  AlphamapTable table;
  // A start may equal the map's width, which yields an empty block. On a map 8 wide, x = 6 with
  // width 5 gives 2 columns; a negative x moves to 0 without shortening the width.
  x = std::clamp(x, 0, alphaWidth_);
  y = std::clamp(y, 0, alphaHeight_);
  table.columns = std::clamp(width, 0, alphaWidth_ - x);
  table.rows = std::clamp(height, 0, alphaHeight_ - y);
  table.layers = alphaLayers_;
  table.values.reserve(static_cast<size_t>(table.rows) * table.columns * table.layers);
  for (int r = 0; r < table.rows; ++r)
    for (int c = 0; c < table.columns; ++c)
      for (int l = 0; l < table.layers; ++l) table.values.push_back(weight(y + r, x + c, l));
  return table;
}

}  // namespace engine
