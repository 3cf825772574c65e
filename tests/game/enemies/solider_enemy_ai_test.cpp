// The soldier: it fires only when its ray meets the player first, deals 5..14 a shot, pauses
// 1.22 s between shots, flies its trail onto the hit point, refreshes its idle timer, and its
// LooATPLayer keeps it facing the player. The real soldier prefab in a headless world.
#include "enemies_fixture.h"

#include "engine/anim/animator.h"
#include "engine/render/trail_renderer.h"
#include "engine/ui/image.h"
#include "game/enemies/enemy_auto_despawn.h"
#include "game/enemies/loo_at_player.h"
#include "game/enemies/solider_enemy_ai.h"
#include "game/player/player_manager.h"

#include <gtest/gtest.h>

#include <fmt/format.h>

#include <cmath>
#include <vector>

using namespace engine;
using namespace enemies_test;

namespace {

struct SoldierScene {
  bool wall = false;    // a 3 m wall half-way between soldier and player
  float spread = 0.0f;  // the aim's random offset
  float fireRate = 1.0f;
  float playerZ = 10.0f;
};

// The soldier stands at the origin (its root at the rifle's height), the player `playerZ` in
// front of it, both on one floor.
std::string soldierScene(const SoldierScene& s) {
  std::string wall = s.wall ? fmt::format(R"(,
    {{ "name": "Wall", "tag": "Walls", "transform": {{ "position": [0, 1.5, {}] }},
      "components": [ {{ "type": "BoxCollider", "size": [4, 3, 0.4] }} ] }})",
                                          s.playerZ / 2)
                            : "";
  return floorJson() + "," + playerJson(0, 0.92f, s.playerZ) + wall +
         fmt::format(R"(,
    {{ "prefab": "prefabs/enemies/soldier.json", "id": "soldier", "transform": {{ "position": [0, 1.35, 0] }},
      "overrides": {{ "SoliderEnemyAi": {{ "hurtIMAgE": {{ "ref": "hud/Hurt" }}, "playerManager": {{ "ref": "player" }},
                                         "spread": {}, "fireRate": {} }} }} }})",
                     s.spread, s.fireRate);
}

struct SoldierWorld {
  EnemiesWorld w;
  explicit SoldierWorld(const SoldierScene& s = {}) { EXPECT_TRUE(w.load(soldierScene(s))); }
  GameObject& soldier() { return *w.find("SoldierEnemy"); }
  SoliderEnemyAi& ai() { return *soldier().getComponent<SoliderEnemyAi>(); }
  Animator& animator() { return *soldier().getComponentInChildren<Animator>(); }
  PlayerManager& player() { return *w.find("Player")->getComponent<PlayerManager>(); }
  Image& hurt() { return *w.find("HUD/Hurt")->getComponent<Image>(); }
};

}  // namespace

TEST(SoliderEnemyAi, FiresOnlyWhenItsRayMeetsThePlayerFirst) {
  struct Case {
    bool wall;
    bool fires;
  };
  for (const Case c : {Case{false, true}, Case{true, false}}) {
    SCOPED_TRACE(c.wall ? "wall between" : "clear line");
    SoldierScene s;
    s.wall = c.wall;
    SoldierWorld sw(s);
    sw.w.step(2);
    EXPECT_EQ(sw.ai().hitTag, c.fires ? "Player" : "Walls");
    EXPECT_EQ(sw.ai().isFiring, c.fires);
    EXPECT_EQ(sw.animator().getBool("isFiring"), c.fires);
    EXPECT_EQ(sw.player().currentPlayerHealth < 100.0f, c.fires);
    EXPECT_EQ(sw.hurt().enabled(), c.fires);
    sw.w.stepSeconds(3.0f);
    EXPECT_EQ(sw.player().currentPlayerHealth < 100.0f, c.fires);
  }
}

TEST(SoliderEnemyAi, EachShotDealsFiveToFourteen) {
  SoldierScene s;
  s.fireRate = 0.0f;
  s.spread = 0.09f;  // the designer default: some rays pass the player and are tried again
  SoldierWorld sw(s);
  sw.player().maximumPlayerHealth = 100000;
  sw.w.step();
  sw.player().currentPlayerHealth = 100000.0f;
  std::vector<int> dealt;
  float last = sw.player().currentPlayerHealth;
  for (int frame = 0; frame < 60 * 12; ++frame) {
    sw.w.step();
    const float now = sw.player().currentPlayerHealth;
    if (now != last)
      dealt.push_back(static_cast<int>(std::lround((last - now) / 2.0f)));  // the player takes double
    last = now;
  }
  ASSERT_GE(dealt.size(), 20u);
  for (int d : dealt) {
    EXPECT_GE(d, 5);
    EXPECT_LE(d, 14);
  }
}

TEST(SoliderEnemyAi, PausesOnePointTwoTwoSecondsBetweenShotsAtAPlayerInView) {
  SoldierWorld sw;
  std::vector<int> shotFrames;
  float last = 100.0f;
  for (int frame = 0; frame < 60 * 5; ++frame) {
    sw.w.step();
    const float now = sw.player().currentPlayerHealth;
    if (now != last) shotFrames.push_back(frame);
    last = now;
  }
  ASSERT_GE(shotFrames.size(), 4u);
  for (size_t i = 1; i < shotFrames.size(); ++i) {
    const float gap = (shotFrames[i] - shotFrames[i - 1]) / 60.0f;
    EXPECT_GE(gap, 1.22f - 1e-3f);
    EXPECT_LE(gap, 1.22f + 2.0f / 60.0f);  // the waits end on frame boundaries, plus the next frame's ray
  }
}

TEST(SoliderEnemyAi, TheTrailFliesFromTheMuzzleAndEndsExactlyOnTheHitPoint) {
  SoldierScene s;
  s.playerZ = 18.0f;
  SoldierWorld sw(s);
  sw.w.step();
  std::vector<TrailRenderer*> trails = sw.w.all<TrailRenderer>();
  ASSERT_EQ(trails.size(), 1u);
  Transform& trail = trails[0]->transform();
  const float startZ = trail.position().z;
  EXPECT_LT(startZ, 1.5f);  // at the muzzle, in front of the soldier
  // About 17 m at 400 m/s: 0.043 s, three frames.
  sw.w.step();
  EXPECT_GT(trail.position().z, startZ);
  sw.w.step(3);
  const Vector3 end = trail.position();
  EXPECT_NEAR(end.z, 18.0f - 0.4f, 0.05f);  // the capsule's front
  EXPECT_NEAR(end.x, 0.0f, 1e-3f);
}

TEST(SoliderEnemyAi, AShotRefreshesTheIdleTimerAndLooATPLayerKeepsItFacingThePlayer) {
  SoldierWorld sw;
  auto* despawn = sw.soldier().getComponent<EnemyAutoDespawn>();
  ASSERT_NE(despawn, nullptr);
  sw.w.stepSeconds(1.0f);
  despawn->idleTimer = 30.0f;
  sw.w.stepSeconds(1.0f);  // the second shot comes at 1.22 s
  EXPECT_LT(despawn->idleTimer, 1.0f);

  Transform& player = sw.w.find("Player")->transform();
  player.setPosition({6, 0.92f, 6});
  sw.w.step();
  const Vector3 toPlayer = (player.position() - sw.soldier().transform().position()).normalized();
  EXPECT_NEAR(Vector3::dot(sw.soldier().transform().forward(), toPlayer), 1.0f, 1e-4f);
}
