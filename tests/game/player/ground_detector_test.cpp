#include "game/player/ground_detector.h"
#include "engine/core/game_object.h"
#include "engine/terrain/terrain.h"
#include "game/player/foot_steps.h"
#include "walker_fixture.h"

#include <gtest/gtest.h>

using engine::Terrain;
using engine::Vector3;

namespace {

// A 16 m x 8 m terrain at (10, 0, 20) whose weight map is 8 columns by 4 rows (2 m cells):
// the left half is layer 0 in the near rows and layer 2 in the far rows, the right half layer 1
// and layer 3; cell (row 0, column 0) weighs layers 1 and 2 at 0.5 each.
constexpr int kColumns = 8, kRows = 4, kLayers = 4;

std::string terrainObject() {
  return R"(, {"name": "Range", "transform": {"position": [10, 0, 20]},
      "components": [{"type": "Terrain", "size": [16, 1, 8]}]})";
}

void paintWeights(Terrain& terrain) {
  std::vector<float> w(static_cast<size_t>(kColumns) * kRows * kLayers, 0.0f);
  for (int r = 0; r < kRows; ++r)
    for (int c = 0; c < kColumns; ++c) {
      const int layer = (r < 2 ? 0 : 2) + (c < 4 ? 0 : 1);
      w[(static_cast<size_t>(r) * kColumns + c) * kLayers + layer] = 1.0f;
    }
  w[0] = 0.0f;
  w[1] = 0.5f;
  w[2] = 0.5f;
  terrain.terrainData().setAlphamaps(kColumns, kRows, kLayers, std::move(w));
}

}  // namespace

TEST(GroundDetector, FindsTheHeaviestLayerOnEachSideOfABorderAndInTheFarRows) {
  WalkerWorld w(walkerScene(terrainObject()));
  Terrain& terrain = *w.world.find("Range")->getComponent<Terrain>();
  paintWeights(terrain);
  GroundDetector detector;
  ASSERT_EQ(detector.numTextures, kLayers);
  ASSERT_EQ(detector.alphamapWidth, kColumns);
  ASSERT_EQ(detector.alphamapHeight, kRows);
  struct Case {
    Vector3 position;
    int layer;
  } cases[] = {
      {{17.9f, 0, 21}, 0},                          // column 3, left of the border
      {{18.1f, 0, 21}, 1},                          // column 4, right of it
      {{17.9f, 0, 25}, 2},                          // row 2: found only when rows count over the map's height
      {{18.1f, 0, 25}, 3}, {{25.9f, 0, 27.9f}, 3},  // last cell
      {{11, 0, 21}, 1},                             // a 0.5 / 0.5 tie keeps the lower layer
  };
  for (const Case& c : cases)
    EXPECT_EQ(detector.GetActiveTerraibnTextureIndex(c.position), c.layer)
        << c.position.x << ", " << c.position.z;
}

TEST(GroundDetector, OutsideTheMapOrWithoutATerrainThereIsNoLayer) {
  {
    WalkerWorld w(walkerScene(terrainObject()));
    paintWeights(*w.world.find("Range")->getComponent<Terrain>());
    GroundDetector detector;
    for (Vector3 p :
         {Vector3(9.5f, 0, 21), Vector3(26.5f, 0, 21), Vector3(11, 0, 19.5f), Vector3(11, 0, 28.5f)})
      EXPECT_EQ(detector.GetActiveTerraibnTextureIndex(p), GroundDetector::kNoLayer) << p.x << ", " << p.z;
  }
  WalkerWorld bare;
  GroundDetector detector;
  EXPECT_EQ(detector.GetActiveTerraibnTextureIndex({0, 0, 0}), GroundDetector::kNoLayer);
}

TEST(FootSteps, PlaysGrassOnLayerZeroTheLayersOwnClipsAndTheDefaultStepOffTheMap) {
  const std::string steps = R"(, {"name": "Feet", "transform": {"position": [11, 0, 23]},
      "components": [{"type": "AudioSource", "playOnAwake": false},
        {"type": "FootSteps", "grassClips": ["audio/footstep_grass_1.wav"],
         "groundClips": ["audio/footstep_ground_1.wav"],
         "layerClips": [{"clips": []}, {"clips": []}, {"clips": ["audio/jump.wav"]}]}]})";
  WalkerWorld w(walkerScene(terrainObject() + steps));
  paintWeights(*w.world.find("Range")->getComponent<Terrain>());
  engine::GameObject& feet = *w.world.find("Feet");
  FootSteps& f = *feet.getComponent<FootSteps>();
  // The detector copied the map at creation, before this test painted it.
  f.groundDetector = std::make_unique<GroundDetector>();
  auto& audio = *w.world.engine().system<engine::AudioSystem>();
  struct Case {
    Vector3 position;
    const char* clip;
  } cases[] = {{{11, 0, 23}, "audio/footstep_grass_1.wav"},    // layer 0
               {{19, 0, 23}, "audio/footstep_ground_1.wav"},   // layer 1: no clips of its own
               {{11, 0, 25}, "audio/jump.wav"},                // layer 2 has its own
               {{40, 0, 40}, "audio/footstep_ground_1.wav"}};  // off the map
  for (const Case& c : cases) {
    audio.clearPlayed();
    feet.transform().setPosition(c.position);
    f.Step();
    w.world.step();
    EXPECT_EQ(audio.timesPlayed(c.clip), 1) << c.clip;
  }
}
