/*
 * Scales a world position into a cell of a cached copy of the weight map and scans that cell's
 * layers for the heaviest. Each question first rebinds to the active terrain, and the map is
 * copied again only when that terrain has changed. With no active terrain the question ends before
 * the cache is read.
 */
#include "game/player/ground_detector.h"

#include "engine/terrain/terrain.h"

#include <cmath>

using namespace engine;

GroundDetector::GroundDetector() { bindActiveTerrain(); }

bool GroundDetector::bindActiveTerrain() {
  Terrain* active = Terrain::activeTerrain();
  if (!active) return false;
  if (terrain_ && terrain_.get() == active) return true;
  terrain_ = active;
  terrainData = &active->terrainData();
  alphamapWidth = terrainData->alphamapWidth();
  alphamapHeight = terrainData->alphamapHeight();
  splatmapData = terrainData->getAlphamaps(0, 0, alphamapWidth, alphamapHeight);
  const size_t cells = static_cast<size_t>(alphamapWidth) * static_cast<size_t>(alphamapHeight);
  // The layer count comes from the table's length: 12 weights over a 2 by 2 map give 3. The test
  // avoids dividing by zero on an empty map.
  numTextures = cells > 0 ? static_cast<int>(splatmapData.size() / cells) : 0;
  return true;
}

int GroundDetector::GetActiveTerraibnTextureIndex(const Vector3& position) {
  if (!bindActiveTerrain()) return kNoLayer;
  const Terrain& terrain = *terrain_;
  const Vector3 corner = terrain.getPosition();
  const Vector3 size = terrainData->size;
  // Columns run along x over the map's width, rows along z over its height.
  const float column = (position.x - corner.x) / size.x * static_cast<float>(alphamapWidth);
  const float row = (position.z - corner.z) / size.z * static_cast<float>(alphamapHeight);
  // Checked before truncating: -0.5 would otherwise truncate into the first cell.
  if (!(column >= 0.0f && column < static_cast<float>(alphamapWidth) && row >= 0.0f &&
        row < static_cast<float>(alphamapHeight)))
    return kNoLayer;
  // The test above also turns away NaN, which fails every comparison, so the casts get in-range
  // numbers only: column 255.9 becomes cell 255.
  const int c = static_cast<int>(column);
  const int r = static_cast<int>(row);
  if (numTextures <= 0) return 0;

  int best = 0;
  float bestWeight = 0.0f;
  for (int layer = 0; layer < numTextures; ++layer) {
    const float w = splatmapData.at(r, c, layer);
    if (w > bestWeight) {
      bestWeight = w;
      best = layer;
    }
  }
  return best;
}
