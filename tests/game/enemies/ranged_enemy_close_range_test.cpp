// The ranged enemy as the levels place it (the real prefab) against the player's hit body: close
// up it must still hurt. It used to pitch its whole body at the player's centre and launch along
// that tilted forward, so at arm's length the ball flew over the player's head.
#include "enemies_fixture.h"

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "game/enemies/enemy_ai.h"
#include "game/player/player_manager.h"

#include <gtest/gtest.h>

#include <fmt/format.h>

using namespace engine;
using namespace enemies_test;

TEST(RangedEnemyCloseRange, HurtsThePlayerWithinAFewSecondsAtOneAndThreeMetres) {
  for (const float distance : {1.0f, 3.0f}) {
    SCOPED_TRACE(fmt::format("{} m away", distance));
    EnemiesWorld w;
    // The player stands at the origin, the enemy `distance` in front of it, turned away.
    ASSERT_TRUE(w.load(playerWithHitBodyJson(0, 0.9f, 0) + "," + floorJson() +
                       fmt::format(R"(,
        {{ "prefab": "prefabs/enemies/ranged_enemy.json", "id": "ranged",
           "transform": {{ "position": [0, 0, {}] }} }})",
                                   distance)));
    auto* player = w.find("Player")->getComponent<PlayerManager>();
    w.step();
    player->currentPlayerHealth = 100.0f;
    w.stepSeconds(3.5f);  // two attacks, 1.5 s apart
    EXPECT_LT(player->currentPlayerHealth, 100.0f);
    const Transform& enemy = w.find("RangedEnemy")->transform();
    EXPECT_NEAR(enemy.up().y, 1.0f, 1e-3f);  // it stays upright, however close the player is
    EXPECT_LT(enemy.forward().z, -0.99f);    // and faces the player
  }
}
