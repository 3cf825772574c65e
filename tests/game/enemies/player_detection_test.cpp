// The detection enemy: any entry into its volume announces the designer-set player, after which
// EnemyShooting hurts a target with health at 1.5 s, 2.0 s, 2.5 s... and EnemyMovement walks at
// whatever was announced; without a player set nothing is raised or logged.
#include "enemies_fixture.h"

#include "engine/physics/collider.h"
#include "game/enemies/enemy_movement.h"
#include "game/enemies/enemy_shooting.h"
#include "game/enemies/player_detection.h"
#include "game/player/player_manager.h"

#include <gtest/gtest.h>

#include <fmt/format.h>

using namespace engine;
using namespace enemies_test;

namespace {

std::string detectionScene(const char* player) {
  return floorJson() + "," + playerJson(0, 0.92f, 10) +
         fmt::format(R"(,
    {{ "name": "Crate", "transform": {{ "position": [5, 0.5, 5] }}, "components": [ {{ "type": "BoxCollider" }} ] }},
    {{ "id": "enemy", "name": "Walker", "components": [ {{ "type": "NavMeshAgent" }},
        {{ "type": "PlayerDetection", "player": {} }}, {{ "type": "EnemyMovement" }}, {{ "type": "EnemyShooting" }} ] }})",
                     player);
}

}  // namespace

TEST(PlayerDetection, AnyEntryAnnouncesThePlayerAndTheAttacksFollowEveryHalfSecondAfterTheFirst) {
  EnemiesWorld w;
  ASSERT_TRUE(w.load(detectionScene(R"({ "ref": "player" })")));
  GameObject& enemy = *w.find("Walker");
  PlayerManager& health = *w.find("Player")->getComponent<PlayerManager>();
  w.step();
  // Another object walks in: the designer's player is announced all the same.
  enemy.getComponent<PlayerDetection>()->onTriggerEnter(*w.find("Crate")->getComponent<Collider>());
  EXPECT_EQ(w.world().log().count("Player Detected"), 1);
  EXPECT_EQ(enemy.getComponent<EnemyMovement>()->target.get(), &w.find("Player")->transform());
  std::vector<int> attackFrames;
  float last = health.currentPlayerHealth;
  for (int frame = 1; frame <= 60 * 3; ++frame) {
    w.step();
    if (health.currentPlayerHealth != last) attackFrames.push_back(frame);
    last = health.currentPlayerHealth;
  }
  // 1.5 s, then every 0.5 s; summing 1/60 s steps in floats may reach a mark a frame late.
  ASSERT_EQ(attackFrames.size(), 3u);
  EXPECT_NEAR(attackFrames[0], 90, 1);
  for (size_t i = 1; i < attackFrames.size(); ++i) EXPECT_NEAR(attackFrames[i] - attackFrames[i - 1], 30, 1);
  EXPECT_EQ(health.currentPlayerHealth, 100.0f - 3 * 2 * EnemyShooting::kDamage);  // the player takes double
}

TEST(PlayerDetection, ATargetWithoutHealthIsWalkedToButNotAttackedAndNoPlayerMeansNoAnnouncement) {
  {
    EnemiesWorld w;
    ASSERT_TRUE(w.load(detectionScene(R"({ "ref": "enemy" })")));  // the walker itself: no PlayerManager
    w.step();
    GameObject& enemy = *w.find("Walker");
    enemy.getComponent<PlayerDetection>()->onTriggerEnter(*w.find("Crate")->getComponent<Collider>());
    w.stepSeconds(3.0f);
    EXPECT_EQ(enemy.getComponent<EnemyMovement>()->target.get(), &enemy.transform());
    EXPECT_FALSE(enemy.getComponent<EnemyShooting>()->healthTarget);
    EXPECT_EQ(w.find("Player")->getComponent<PlayerManager>()->currentPlayerHealth, 100.0f);
  }
  EnemiesWorld w;
  ASSERT_TRUE(w.load(detectionScene("null")));
  w.step();
  w.find("Walker")->getComponent<PlayerDetection>()->onTriggerEnter(
      *w.find("Crate")->getComponent<Collider>());
  EXPECT_EQ(w.world().log().count("Player Detected"), 0);
  EXPECT_FALSE(w.find("Walker")->getComponent<EnemyMovement>()->target);
}
