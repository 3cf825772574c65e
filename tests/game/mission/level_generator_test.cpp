// The chunk spawner: five chunks end to end from the origin, and one more at the far end (with
// the oldest removed in the same frame) each time the player runs far enough.
#include "game/mission/level_generator.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/testing/world.h"
#include "game/game_types.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Lists the z of the chunks in the generator's own order, oldest first, so comparing with a list
// checks order as well as spacing. Empty references are skipped before they are followed.
std::vector<float> chunkPositions(const LevelGenerator& g) {
  std::vector<float> z;
  for (const auto& chunk : g.activeLevel)
    if (chunk) z.push_back(chunk->transform().position().z);
  return z;
}

}  // namespace

TEST(LevelGenerator, KeepsFiveChunksAheadOfThePlayer) {
  engine::testing::World::registerTypes(&registerGameTypes);
  engine::testing::World w;
  ASSERT_TRUE(w.loadSceneJson(R"({"objects": [
    {"id": "chunkA", "name": "ChunkA", "transform": {"position": [0, -50, 0]}},
    {"id": "chunkB", "name": "ChunkB", "transform": {"position": [0, -50, 0]}},
    {"id": "player", "name": "Player", "transform": {"position": [0, 0, 0]}},
    {"name": "Generator", "components": [{"type": "LevelGenerator",
      "levelGenerator": [{"ref": "chunkA"}, {"ref": "chunkB"}], "playerTransform": {"ref": "player"}}]}]})"));
  w.step();
  auto& g = *w.find("Generator")->getComponent<LevelGenerator>();
  // Chunks are 36 long, so five of them start at 0 to 144, and Spawn holds the start of the next
  // one: 5 x 36 = 180.
  EXPECT_EQ(chunkPositions(g), (std::vector<float>{0, 36, 72, 108, 144}));
  EXPECT_FLOAT_EQ(g.Spawn, 180.0f);
  EXPECT_EQ(g.activeLevel.front()->name(), "ChunkA(Clone)") << "the first chunk is always template 0";

  struct Run {
    float playerZ;
    std::vector<float> chunks;
  };
  // The rows share one generator and must run in this order. A chunk is added once the player is
  // more than 60 short of Spawn's value: 180 - 60 = 120, so 120 changes nothing and 120.5 does.
  // Spawn is then 216, which moves the limit to 156. Each row gets one frame, so adding and
  // removing must both happen in it.
  for (const Run& r : {Run{120.0f, {0, 36, 72, 108, 144}}, Run{120.5f, {36, 72, 108, 144, 180}},
                       Run{156.0f, {36, 72, 108, 144, 180}}, Run{156.5f, {72, 108, 144, 180, 216}}}) {
    w.find("Player")->transform().setPosition({0, 0, r.playerZ});
    w.step();
    EXPECT_EQ(chunkPositions(g), r.chunks) << "player at z " << r.playerZ;
  }
}
