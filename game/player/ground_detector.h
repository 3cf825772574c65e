// GroundDetector: which texture layer of the active terrain is strongest under a position.
// FootSteps makes one at its creation; it copies the terrain's whole weight map once (the map
// never changes during play) and answers from the copy. If no terrain is active yet when it is
// made (the walker may load before the terrain), it takes the map at the first question that
// finds one; a different terrain becoming active makes it copy that one's map instead.
// Plain object, main thread only.
#pragma once

#include "engine/core/ref.h"
#include "engine/math/vector3.h"
#include "engine/terrain/terrain_data.h"

namespace engine {
class Terrain;
}

class GroundDetector {
 public:
  // Returned when the position lies outside the terrain's weight map or no terrain is active:
  // the caller plays its default sound.
  static constexpr int kNoLayer = -1;

  const engine::TerrainData* terrainData = nullptr;
  int alphamapWidth = 0;
  int alphamapHeight = 0;
  engine::AlphamapTable splatmapData;  // row, column, layer; each weight 0..1
  int numTextures = 0;

  GroundDetector();

  // Index of the heaviest layer at a world position (ties keep the lower index, all zero gives
  // 0); kNoLayer outside the map or with no active terrain.
  int GetActiveTerraibnTextureIndex(const engine::Vector3& position);

 private:
  bool bindActiveTerrain();
  engine::Ref<engine::Terrain> terrain_;
};
