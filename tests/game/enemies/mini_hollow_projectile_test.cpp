// The ranged enemy's ball: what it does to what it strikes, by tag.
#include "enemies_fixture.h"

#include "game/enemies/mini_hollow_projectile.h"
#include "game/player/player_manager.h"

#include <gtest/gtest.h>

#include <fmt/format.h>

using namespace engine;
using namespace enemies_test;

TEST(MiniHollowProjectile, ReactsToWhatItStrikesByTag) {
  struct Case {
    const char* tag;
    bool bursts;
    float healthLost;
  };
  // "METAL" hurts the player: the amount straight off, then the player's own damage (twice
  // the amount); "Metal", "Barrel" and "Boxes" only burst; anything else leaves it to physics.
  const Case cases[] = {{"METAL", true, 5 + 2 * 5},
                        {"Metal", true, 0},
                        {"Barrel", true, 0},
                        {"Boxes", true, 0},
                        {"Untagged", false, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tag);
    EnemiesWorld w;
    ASSERT_TRUE(w.load(fmt::format(R"(
      {{ "name": "Player", "components": [ {{ "type": "PlayerManager" }} ] }},
      {{ "name": "Target", "tag": "{}", "transform": {{ "position": [0, -0.5, 0] }},
        "components": [ {{ "type": "BoxCollider", "size": [4, 1, 4] }} ] }},
      {{ "id": "spark", "name": "Spark", "active": false }},
      {{ "name": "Ball", "transform": {{ "position": [0, 0.6, 0] }},
        "components": [ {{ "type": "Rigidbody" }}, {{ "type": "SphereCollider", "radius": 0.1 }},
          {{ "type": "MiniHollowProjectile", "damageAmount": 5, "impactEffect": {{ "ref": "spark" }},
            "wallEffect": {{ "ref": "spark" }}, "woodenEffect": {{ "ref": "spark" }}, "barrelEffect": {{ "ref": "spark" }} }} ] }})",
                                   c.tag)));
    auto* player = w.find("Player")->getComponent<PlayerManager>();
    w.step();
    player->currentPlayerHealth = 100.0f;
    w.stepSeconds(1.0f);
    EXPECT_EQ(w.exists("Ball"), !c.bursts);
    EXPECT_EQ(w.exists("Spark(Clone)"), c.bursts);
    EXPECT_FLOAT_EQ(player->currentPlayerHealth, 100.0f - c.healthLost);
  }
}
