// The terrain: its collider stands where its heights say, the newest enabled terrain is the
// active one (in its own world), and the weight map read from a texture is one normalised weight per layer.
#include "engine/terrain/terrain.h"

#include "engine/core/game_object.h"
#include "engine/physics/mesh_collider.h"
#include "engine/physics/physics.h"
#include "engine/testing/world.h"

#include <gtest/gtest.h>

using engine::Terrain;
using engine::Vector3;

namespace {

// B is listed second, which makes it the newest terrain; the tests sharing this scene rely on that
// order.
const char* kTwoTerrains = R"({"objects": [
  {"name": "A", "transform": {"position": [0, 0, 0]}, "components": [{"type": "Terrain", "size": [10, 2, 10]}]},
  {"name": "B", "transform": {"position": [100, 0, 0]}, "components": [{"type": "Terrain", "size": [10, 2, 10]}]}]})";

}  // namespace

TEST(Terrain, TheColliderFollowsTheHeightsAndTheRayMeetsIt) {
  engine::testing::World w;
  ASSERT_TRUE(w.loadSceneJson(R"({"objects": [{"name": "Ground", "transform": {"position": [5, 1, -5]},
      "components": [{"type": "Terrain", "size": [20, 4, 10]}]}]})"));
  Terrain& t = *w.find("Ground")->getComponent<Terrain>();
  // A ramp along x: 0 at the west edge, the full 4 m at the east edge.
  std::vector<float> heights;
  // Heights are fractions of the 4-unit size, laid out row by row with x running fastest, so the z
  // loop has to stay outside.
  for (int z = 0; z < 3; ++z)
    for (int x = 0; x < 5; ++x) heights.push_back(static_cast<float>(x) / 4.0f);
  t.terrainData().setHeights(5, 3, heights);
  t.applyData();
  w.step();
  // Five by three samples enclose 4 x 2 cells of two triangles each, 16 in all.
  EXPECT_EQ(w.find("Ground")->getComponent<engine::MeshCollider>()->triangleCount(), 4u * 2u * 2u);
  for (float x : {6.0f, 15.0f, 24.0f}) {
    engine::RaycastHit hit;
    ASSERT_TRUE(engine::Physics::raycast({x, 20, 0}, {0, -1, 0}, hit)) << x;
    // The west edge is at x = 5 and the base at y = 1, so x = 15 gives 1 + 10 / 20 * 4 = 3.
    // sampleHeight has to include the object's own y, as the ray's hit point does.
    const float expected = 1.0f + (x - 5.0f) / 20.0f * 4.0f;
    EXPECT_NEAR(hit.point.y, expected, 1e-3f) << x;
    EXPECT_NEAR(t.sampleHeight({x, 0, 0}), expected, 1e-4f) << x;
  }
}

TEST(Terrain, TheNewestEnabledTerrainIsActiveUntilItIsSwitchedOff) {
  engine::testing::World w;
  ASSERT_TRUE(w.loadSceneJson(kTwoTerrains));
  Terrain* a = w.find("A")->getComponent<Terrain>();
  Terrain* b = w.find("B")->getComponent<Terrain>();
  engine::GameObject& second = b->gameObject();
  EXPECT_EQ(Terrain::activeTerrain(), b);
  second.setActive(false);
  EXPECT_EQ(Terrain::activeTerrain(), a);
  second.setActive(true);
  EXPECT_EQ(Terrain::activeTerrain(), b);
  // With both objects gone there is no terrain to fall back on, so the answer must be null and not
  // a stale pointer.
  engine::destroy(&second);
  engine::destroy(&a->gameObject());
  w.step();
  EXPECT_EQ(Terrain::activeTerrain(), nullptr);
}

TEST(Terrain, TwoWorldsEachHaveTheirOwnActiveTerrain) {
  engine::testing::World a;
  ASSERT_TRUE(a.loadSceneJson(kTwoTerrains));
  Terrain* ofA = a.find("B")->getComponent<Terrain>();
  {
    // World b lives and dies inside this scope while a stays alive, so the last check shows that
    // a's answer comes back once b is destroyed.
    engine::testing::World b;
    EXPECT_EQ(Terrain::activeTerrain(), nullptr) << "a's terrains are not b's";
    ASSERT_TRUE(b.loadSceneJson(R"({"objects": [{"name": "C", "components": [{"type": "Terrain"}]}]})"));
    EXPECT_EQ(Terrain::activeTerrain(), b.find("C")->getComponent<Terrain>());
  }
  EXPECT_EQ(Terrain::activeTerrain(), ofA);
}

TEST(Terrain, TheWeightMapHoldsOneNormalisedWeightPerLayerAndCell) {
  engine::testing::World w;
  ASSERT_TRUE(w.loadSceneJson(R"({"objects": [{"name": "Ground", "components": [{"type": "Terrain",
      "layers": [{"name": "grass"}, {"name": "gravel"}, {"name": "mud"}]}]}]})"));
  Terrain& t = *w.find("Ground")->getComponent<Terrain>();
  // Three layers read from the first three channels of a 2 x 1 map; the empty cell is layer 0.
  t.alphamap =
      std::make_shared<engine::Texture>(2, 1, std::vector<uint8_t>{100, 100, 200, 255, 0, 0, 0, 255});
  // The texture was set after the scene had loaded, so awake is called by hand to turn its texels
  // into the weights read below.
  t.awake();
  const engine::TerrainData& d = t.terrainData();
  ASSERT_EQ(d.alphamapWidth(), 2);
  ASSERT_EQ(d.alphamapHeight(), 1);
  ASSERT_EQ(d.alphamapLayers(), 3);
  // The bytes 100, 100 and 200 sum to 400, which gives 0.25, 0.25 and 0.5; the fourth byte, 255,
  // stays out of the sum. The arguments run row, column, layer.
  EXPECT_FLOAT_EQ(d.weight(0, 0, 0), 0.25f);
  EXPECT_FLOAT_EQ(d.weight(0, 0, 2), 0.5f);
  EXPECT_FLOAT_EQ(d.weight(0, 1, 0), 1.0f);
  const engine::AlphamapTable all = d.getAlphamaps(0, 0, 2, 1);
  EXPECT_EQ(all.size(), 6u);
  EXPECT_FLOAT_EQ(all.at(0, 1, 0), 1.0f);
}
