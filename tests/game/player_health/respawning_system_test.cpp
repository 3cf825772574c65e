// RespawningSystem: the game-over sequence's time scales, the respawn and game-over choices.
#include "health_fixture.h"

#include "engine/ui/button.h"
#include "game/flow/level_loader.h"
#include "game/player/character_movement.h"

#include <gtest/gtest.h>

using namespace engine;
using namespace health_test;

namespace {

// Steps until the level has been replaced by a fresh load of build index `index`.
bool stepUntilLoaded(HealthWorld& w, int index, Ref<PlayerManager> old = {}) {
  // Reloading the level you are already in leaves the build index unchanged, so the index alone
  // would be true before anything was loaded. The old manager's reference going empty shows that
  // the previous scene is gone. With the default empty reference the index decides by itself.
  return w.world.stepUntil([&] { return w.sceneIndex() == index && !old; }, 1.0f);
}

void press(HealthWorld& w, const char* path) { w.findAny(path)->getComponent<Button>()->press(); }

}  // namespace

// A step is a sixtieth of a real second, so at a fifth of speed one game second takes 300 steps
// and the 2.5 second wait takes 750. Checking at 745 and at 755 steps brackets that moment without
// depending on the exact frame.
TEST(RespawningSystem, DyingRunsAtAFifthOfSpeedForTwoAndAHalfGameSecondsThenStopsTime) {
  HealthWorld w;
  w.manager().TakeDamage(50);
  EXPECT_FLOAT_EQ(Time::timeScale(), 0.2f);
  EXPECT_TRUE(w.gameOverPanel().activeSelf());

  w.world.step(745);  // 12.42 s of real time: 2.483 s of game time
  EXPECT_FLOAT_EQ(Time::timeScale(), 0.2f);
  w.world.step(10);  // past 2.5 game seconds (12.5 real)
  EXPECT_FLOAT_EQ(Time::timeScale(), 0.0f);
  double stoppedAt = w.engine().time().time;
  w.world.step(60);
  EXPECT_DOUBLE_EQ(w.engine().time().time, stoppedAt) << "game time stands still";
}

TEST(RespawningSystem, DamageAfterTimeStoppedRunsTheSequenceAgain) {
  HealthWorld w;
  w.manager().TakeDamage(50);
  w.world.step(760);
  ASSERT_FLOAT_EQ(Time::timeScale(), 0.0f);

  // Time already stands at zero, so this smaller hit alone has to raise the scale to 0.2 again.
  // The wait then starts from nothing: 745 steps are 2.483 game seconds, still short, and 760 are
  // 2.533.
  w.manager().TakeDamage(5);
  EXPECT_FLOAT_EQ(Time::timeScale(), 0.2f);
  w.world.step(745);
  EXPECT_FLOAT_EQ(Time::timeScale(), 0.2f);
  w.world.step(15);
  EXPECT_FLOAT_EQ(Time::timeScale(), 0.0f);
}

TEST(RespawningSystem, PauseRunsTheSameSequence) {
  HealthWorld w;
  // No damage is dealt. The panel and the scale are read before any step, so both must change
  // inside the call itself.
  w.respawn().Pause();
  EXPECT_TRUE(w.gameOverPanel().activeSelf());
  EXPECT_FLOAT_EQ(Time::timeScale(), 0.2f);
  w.world.step(760);
  EXPECT_FLOAT_EQ(Time::timeScale(), 0.0f);
}

TEST(RespawningSystem, RespawnCostsOneLifeAndReloadsTheLevelAtNormalSpeed) {
  HealthWorld w;
  w.manager().TakeDamage(50);
  w.world.step(760);
  w.world.step();
  EXPECT_EQ(w.livesText().text, "4");
  EXPECT_TRUE(w.respawnChoice().activeSelf());
  // Taken before the press, because the reload brings a new manager and stepUntilLoaded needs the
  // old one to notice that it has gone.
  Ref<PlayerManager> dead = PlayerManager::Instance.get();

  press(w, "GameOverScreen/Panel/Respawn");

  EXPECT_EQ(PlayersLives::lifeValue.get(), 3);
  EXPECT_FLOAT_EQ(Time::timeScale(), 1.0f);
  EXPECT_FALSE(w.gameOverPanel().activeSelf());
  EXPECT_TRUE(w.findAny("LoadingScreen")->activeSelf()) << "through the level loader";
  ASSERT_TRUE(stepUntilLoaded(w, 1, dead));
  w.world.step();
  EXPECT_FALSE(PlayerManager::isGameOver.get());
  EXPECT_FLOAT_EQ(w.manager().currentPlayerHealth, 100.0f);
  EXPECT_EQ(w.livesText().text, "3");
  EXPECT_FLOAT_EQ(Time::timeScale(), 1.0f);
}

TEST(RespawningSystem, GameOverLoadsTheGameOverSceneAtNormalSpeedAndKeepsTheLives) {
  HealthWorld w;
  w.manager().TakeDamage(50);
  w.world.step(760);

  press(w, "GameOverScreen/Panel/GameOver");

  EXPECT_FLOAT_EQ(Time::timeScale(), 1.0f);
  ASSERT_TRUE(stepUntilLoaded(w, 2));
  EXPECT_EQ(w.engine().activeScene().name(), "GameOver");
  EXPECT_EQ(PlayersLives::lifeValue.get(), 4);
}

TEST(RespawningSystem, ARespawnCancelsASequenceStillWaitingToStopTime) {
  HealthWorld w;
  w.manager().TakeDamage(50);
  w.world.step(300);                  // 1 game second into the sequence
  w.respawn().RespawnsceneIndex = 9;  // not in the build list: the old scene stays for this test
  w.respawn().Respawn();
  // The old sequence had 1.5 game seconds left, so a wait that survived the respawn would have
  // ended well within these 4 and set the scale back to 0.
  w.world.step(240);  // 4 game seconds at normal speed
  EXPECT_FLOAT_EQ(Time::timeScale(), 1.0f) << "the old sequence must not stop time again";
  EXPECT_EQ(w.world.log().countContaining("build index 9"), 1);
}

TEST(RespawningSystem, RespawnWithNoLivesLeftChangesNothing) {
  HealthWorld w;
  PlayersLives::lifeValue = 0;
  w.manager().TakeDamage(50);
  w.world.step(760);
  // The refusal must come before any effect of a respawn: the count stays at 0 instead of dropping
  // to -1, time stays stopped and the loading screen stays off.
  w.respawn().Respawn();
  EXPECT_EQ(PlayersLives::lifeValue.get(), 0);
  EXPECT_FLOAT_EQ(Time::timeScale(), 0.0f);
  EXPECT_FALSE(w.findAny("LoadingScreen")->activeSelf());
  EXPECT_EQ(w.world.log().countContaining("no lives left"), 1);
}

TEST(RespawningSystem, OnDesktopTheSequenceFreesTheCursorAndOnPhonesItDoesNot) {
  for (bool mobile : {false, true}) {
    SCOPED_TRACE(mobile ? "phone" : "desktop");
    LevelOptions options;
    options.mobile = mobile;
    options.withMovement = true;
    HealthWorld w(options);
    ASSERT_TRUE(CharacterMovement::Instance);
    w.manager().TakeDamage(50);
    // On a phone the lock flag stays set. On the desktop the sequence clears it and also drops the
    // sensitivity to 0.
    EXPECT_EQ(CharacterMovement::Instance->m_cursorIsLocked, mobile);
    if (!mobile) {
      EXPECT_FLOAT_EQ(CharacterMovement::Instance->Windows_Sensitivity, 0.0f);
    }
  }
}

TEST(RespawningSystem, WithoutALevelLoaderTheChoicesStillLoadTheirScene) {
  HealthWorld w;
  destroy(w.findAny("LevelLoader"));
  w.world.step();
  ASSERT_FALSE(LevelLoader::Instance);
  w.respawn().GameOver();
  ASSERT_TRUE(stepUntilLoaded(w, 2));
  EXPECT_EQ(w.world.log().countContaining("has no LevelLoader"), 1);
}
