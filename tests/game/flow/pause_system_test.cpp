// The pause menu of the first level: the panel animates in while the level still runs, then
// time stops; resume starts time at once and gives the look back; the main-menu choice goes
// through the loading screen and asks for an interstitial; the final countdown refuses a pause;
// and a respawn that overlaps a pause never leaves the next level frozen or paused.
#include "tests/game/flow/level_world.h"

#include <gtest/gtest.h>

TEST(PauseSystem, EscapeShowsTheMenuAndStopsTimeOnlyAfterThePanelTime) {
  LevelWorld l;
  l.pressEscape();
  l.world.step(2);  // pressed in the first, seen in the second
  EXPECT_TRUE(PauseSystem::GameIs_Paused);
  EXPECT_TRUE(l.menu().activeSelf());
  EXPECT_FLOAT_EQ(l.movement().Windows_Sensitivity, 0.0f) << "the look is frozen at once";
  const float before = engine::Time::time();
  l.world.stepSeconds(0.9f);
  EXPECT_FLOAT_EQ(l.timeScale(), 1.0f) << "the level runs while the panel animates in";
  EXPECT_GT(engine::Time::time() - before, 0.85f);
  l.world.stepSeconds(0.2f);
  EXPECT_FLOAT_EQ(l.timeScale(), 0.0f);
  const float stopped = engine::Time::time();
  l.world.stepSeconds(1.0f);
  EXPECT_FLOAT_EQ(engine::Time::time(), stopped) << "game time stands still while paused";
  EXPECT_EQ(l.world.log().countLevel(engine::LogLevel::Error), 0);
}

TEST(PauseSystem, ResumeStartsTimeAtOnceRestoresTheLookAndHidesTheMenuAfterThePanelTime) {
  struct Case {
    bool mobile;
    float CharacterMovement::*sensitivity;
    float restored;
  };
  for (Case c : {Case{false, &CharacterMovement::Windows_Sensitivity, 6.0f},
                 Case{true, &CharacterMovement::Android_Sensitivity, 13.0f}}) {
    LevelWorld l(c.mobile);
    l.click("PauseMenu/PauseButton");  // the on-screen pause button
    l.world.stepSeconds(1.5f);
    ASSERT_FLOAT_EQ(l.timeScale(), 0.0f);
    l.click("PauseMenu/Menu/Panel/Resume");
    EXPECT_FLOAT_EQ(l.timeScale(), 1.0f);
    EXPECT_FALSE(PauseSystem::GameIs_Paused);
    EXPECT_FLOAT_EQ(l.movement().*c.sensitivity, c.restored) << (c.mobile ? "phone" : "desktop");
    l.world.stepSeconds(0.9f);
    EXPECT_TRUE(l.menu().activeSelf()) << "the panel is still animating out";
    l.world.stepSeconds(0.2f);
    EXPECT_FALSE(l.menu().activeSelf());
  }
}

TEST(PauseSystem, AResumeDuringThePanelTimeLeavesTheGameRunning) {
  LevelWorld l;
  l.pressEscape();
  l.world.stepSeconds(0.5f);
  l.pause().Resume();
  l.world.stepSeconds(3.0f);
  EXPECT_FLOAT_EQ(l.timeScale(), 1.0f);
  EXPECT_FALSE(l.menu().activeSelf());
}

TEST(PauseSystem, ThePauseIsRefusedOnceTheFinalCountdownHasBegun) {
  LevelWorld l;
  l.timer().timer = 15.0f;  // as a level with a 15 s limit: the countdown starts in the next frame
  l.world.step();
  ASSERT_TRUE(l.timer().offPause);
  l.pressEscape();
  l.world.step(2);
  l.pause().pauseActiv();  // the on-screen button
  l.world.stepSeconds(1.5f);
  EXPECT_FALSE(PauseSystem::GameIs_Paused);
  EXPECT_FALSE(l.menu().activeSelf());
  EXPECT_FLOAT_EQ(l.timeScale(), 1.0f);
}

TEST(PauseSystem, MainMenuLeavesThroughTheLoadingScreenAndAsksForAnInterstitial) {
  LevelWorld l;
  l.pressEscape();
  l.world.stepSeconds(1.5f);
  l.click("PauseMenu/Menu/Panel/MainMenu");
  EXPECT_FLOAT_EQ(l.timeScale(), 1.0f);
  EXPECT_FALSE(PauseSystem::GameIs_Paused);
  l.world.stepSeconds(0.9f);
  EXPECT_EQ(l.interstitials, 0) << "first the panel animates out";
  ASSERT_TRUE(l.world.stepUntil([&] { return l.interstitials == 1; }, 0.5f));
  EXPECT_TRUE(l.object("LoadingScreen/Panel").activeSelf());
  EXPECT_TRUE(l.world.stepUntil([&] { return l.world.engine().activeScene().name() == "Start"; }, 2.0f));
  EXPECT_FLOAT_EQ(l.timeScale(), 1.0f);
}

TEST(PauseSystem, ARespawnJustBeforeThePanelTimeEndsStartsTheNextLevelRunning) {
  // The respawn lands one to three frames before the pause would stop time, so its wait ends
  // while the next level is being loaded.
  for (int framesEarly : {1, 2, 3}) {
    LevelWorld l;
    l.pressEscape();
    l.world.step(2);
    ASSERT_TRUE(PauseSystem::GameIs_Paused);
    l.world.step(59 - framesEarly);
    PauseSystem* old = PauseSystem::Instance.get().get();
    l.respawn().Respawn();
    ASSERT_TRUE(l.world.stepUntil(
        [&] { return PauseSystem::Instance && PauseSystem::Instance.get().get() != old; }, 2.0f));
    l.world.stepSeconds(1.5f);
    EXPECT_FLOAT_EQ(l.timeScale(), 1.0f) << framesEarly << " frames early";
    EXPECT_FALSE(PauseSystem::GameIs_Paused) << framesEarly << " frames early";
    EXPECT_EQ(l.scene(), 2);
  }
}

TEST(PauseSystem, ARespawnAsTheTimerRunsOutStartsTheNextLevelAliveAndRunning) {
  LevelWorld l;
  // The countdown has played and the time has just run out: the time-up step is due in the
  // very frame after the respawn was chosen, while the next level is still being loaded.
  l.timer().count = false;
  l.timer().offPause = true;
  l.timer().timer = -0.001f;
  l.respawn().Respawn();
  WinningTimer* old = &l.timer();
  ASSERT_TRUE(
      l.world.stepUntil([&] { return findAny(l.world.engine(), "LevelTimer") && &l.timer() != old; }, 2.0f));
  l.world.stepSeconds(3.5f);  // longer than the dying slow motion would last
  EXPECT_FLOAT_EQ(l.timeScale(), 1.0f);
  EXPECT_FALSE(PlayerManager::isGameOver);
  EXPECT_FALSE(l.object("LevelTimer/Caught").activeSelf());
}
