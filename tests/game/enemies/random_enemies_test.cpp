// Waves and respawn: RandomEnemies drops its pairs at whole-metre points 10 s apart for the
// drawn number of rounds; RespawnEnemies brings a new enemy the frame after its enemy is gone.
#include "enemies_fixture.h"

#include "engine/core/random.h"
#include "game/enemies/random_enemies.h"
#include "game/enemies/respawn_enemies.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace engine;
using namespace enemies_test;

namespace {

// The whole name has to match, so asking for "Bones(Clone)" counts neither the "Bones" template
// nor "BigBones(Clone)". Objects already being destroyed are left out.
int countNamed(EnemiesWorld& w, std::string_view name) {
  int n = 0;
  for (GameObject* go : w.engine().liveObjects(true))
    if (go->name() == name && !go->isDestroying()) ++n;
  return n;
}

}  // namespace

TEST(RandomEnemies, DropsOnePairPerRoundTenSecondsApartOnWholeMetresOfTheRectangle) {
  for (uint64_t seed = 1; seed <= 4; ++seed) {
    SCOPED_TRACE(seed);
    EnemiesWorld w;
    ASSERT_TRUE(w.load(floorJson() + R"(,
      { "id": "a", "name": "Bones", "transform": { "position": [0, -50, 0] } },
      { "id": "b", "name": "BigBones", "transform": { "position": [0, -50, 0] } },
      { "name": "Waves", "components": [ { "type": "RandomEnemies", "enemy_Skeleton": { "ref": "a" },
          "enemy_M_Skeleton": { "ref": "b" }, "Min_Number": 2, "Max_Number": 4, "bottomLeft_xLine": 0,
          "upperRight_xLine": 10, "bottomLeft_zLine": 0, "upperRight_zLine": 10 } ] })"));
    // Seeding comes after loading and before the first step, so what is drawn from that step on
    // repeats from run to run.
    engine::Random::seed(seed);
    w.step();
    auto* waves = w.find("Waves")->getComponent<RandomEnemies>();
    // The upper limit is exclusive: a range of 2 to 4 gives 2 or 3 rounds.
    ASSERT_TRUE(waves->EnemyNumber == 2 || waves->EnemyNumber == 3);
    EXPECT_EQ(countNamed(w, "Bones(Clone)"), 1);
    w.stepSeconds(10.0f);
    EXPECT_EQ(countNamed(w, "Bones(Clone)"), 2);
    // Pairs are due at about 0, 10 and, for a draw of 3, 20 s. Waiting until 30 s shows that a
    // draw of 2 stopped there, since a third pair would have appeared by now.
    w.stepSeconds(20.0f);
    EXPECT_EQ(countNamed(w, "Bones(Clone)"), waves->EnemyNumber);
    EXPECT_EQ(countNamed(w, "BigBones(Clone)"), waves->EnemyNumber);
    for (GameObject* go : w.engine().liveObjects(true)) {
      // The templates wait at y = -50 and would fail the position checks, so only clones are
      // measured.
      if (go->name().find("(Clone)") == std::string::npos) continue;
      const Vector3 p = go->transform().position();
      EXPECT_EQ(p.x, std::floor(p.x));
      // The rectangle's far edge is exclusive too: limits of 0 and 10 give 9 as the highest
      // coordinate.
      EXPECT_TRUE(p.x >= 0 && p.x <= 9 && p.z >= 0 && p.z <= 9);
      EXPECT_FLOAT_EQ(p.y, 0.32f);
    }
  }
}

TEST(RespawnEnemies, BringsANewEnemyTheFrameAfterItsEnemyIsGone) {
  EnemiesWorld w;
  ASSERT_TRUE(w.load(floorJson() + R"(,
    { "id": "t", "name": "Bones", "transform": { "position": [0, -50, 0] } },
    { "name": "Keeper", "components": [ { "type": "RespawnEnemies", "enemyPrefab": { "ref": "t" },
        "bottomLeft_xLine": -5, "upperRight_xLine": 5, "bottomLeft_zLine": -5, "upperRight_zLine": 5 } ] })"));
  w.step();
  auto* keeper = w.find("Keeper")->getComponent<RespawnEnemies>();
  // Going round three times shows that the keeper also watches the replacements, not just its
  // first enemy.
  for (int round = 0; round < 3; ++round) {
    ASSERT_TRUE(keeper->enemy);
    EXPECT_EQ(countNamed(w, "Bones(Clone)"), 1);
    // The height comes from the keeper, as the template itself lies at y = -50.
    EXPECT_FLOAT_EQ(keeper->enemy->transform().position().y, 4.0f);
    engine::destroy(keeper->enemy.get());
    w.step();  // removed at the end of this frame
    w.step();  // replaced in this one
  }
  EXPECT_EQ(countNamed(w, "Bones(Clone)"), 1);
}
