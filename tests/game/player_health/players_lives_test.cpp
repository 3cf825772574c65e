// PlayersLives: the life count of a run and the respawn choice of the game-over screen.
#include "health_fixture.h"

#include <gtest/gtest.h>

using namespace engine;
using namespace health_test;

// Checks the life count from both sides: written directly to see what the screen shows, and used
// up by real deaths and respawns. lifeValue is static, so it outlives the scene reloads that
// replace the player and the screen.
TEST(PlayersLives, TheScreenShowsTheLivesLeftAndOffersRespawnOnlyWhileSomeRemain) {
  struct Case {
    int lives;
    const char* shown;
    bool respawnOffered;
  };
  for (const Case& c : {Case{4, "4", true}, Case{1, "1", true}, Case{0, "0", false}}) {
    SCOPED_TRACE(c.lives);
    HealthWorld w;
    // The panel is still hidden here. PlayersLives refreshes it in the next frame anyway, and
    // activeSelf reads the button's own flag whatever its parent's state.
    PlayersLives::lifeValue = c.lives;
    w.world.step();
    EXPECT_EQ(w.livesText().text, c.shown);
    EXPECT_EQ(w.respawnChoice().activeSelf(), c.respawnOffered);
    EXPECT_EQ(w.findAny("GameOverScreen")->getComponent<PlayersLives>()->internalLife, c.lives);
  }
}

TEST(PlayersLives, FourRespawnsUseEveryLifeAndTheFifthDeathOffersOnlyGameOver) {
  HealthWorld w;
  EXPECT_EQ(PlayersLives::lifeValue.get(), 4) << "every run starts with four lives";
  for (int respawn = 1; respawn <= 4; ++respawn) {
    SCOPED_TRACE(respawn);
    // Each reloaded player is back at 100, so 50 doubled kills every time.
    w.manager().TakeDamage(50);
    w.world.step();
    ASSERT_TRUE(w.respawnChoice().activeSelf());
    // Held to tell the old player from the new one: it turns null once the reload destroys him.
    Ref<PlayerManager> dead = PlayerManager::Instance.get();
    w.respawn().Respawn();
    ASSERT_TRUE(w.world.stepUntil([&] { return !dead && PlayerManager::Instance; }, 1.0f));
    w.world.step();
    EXPECT_EQ(PlayersLives::lifeValue.get(), 4 - respawn) << "the count survives the reload";
  }
  w.manager().TakeDamage(50);
  w.world.step();
  EXPECT_TRUE(w.gameOverPanel().activeSelf());
  EXPECT_FALSE(w.respawnChoice().activeSelf());
  EXPECT_EQ(w.livesText().text, "0");
}
