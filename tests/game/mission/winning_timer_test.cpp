// The level timer on the first level's HUD: the "mm:ss" label, the final countdown with its
// sound and the refused pause, the red label of the last ten seconds, and the time-up step that
// shows the panel and takes the player's whole health exactly once.
#include "engine/audio/audio_system.h"
#include "engine/ui/text.h"
#include "game/settings/bg_music_manager.h"
#include "tests/game/flow/level_world.h"

#include <gtest/gtest.h>

#include <cmath>

TEST(WinningTimer, ShowsMinutesAndSecondsWithTwoDigitsEach) {
  struct Case {
    float seconds;
    const char* text;
  };
  for (Case c : {Case{125.7f, "02:05"}, Case{125.0f, "02:05"}, Case{0.0f, "00:00"}, Case{-3.0f, "00:00"},
                 Case{59.99f, "00:59"}, Case{60.0f, "01:00"}, Case{480.0f, "08:00"}, Case{3599.5f, "59:59"},
                 Case{6000.0f, "100:00"}}) {
    EXPECT_EQ(WinningTimer::formatTime(c.seconds), c.text) << c.seconds;
  }
}

TEST(WinningTimer, TheFinalCountdownTurnsTheLabelRedAndTheTimeUpHurtsOnce) {
  LevelWorld l;
  WinningTimer& t = l.timer();
  engine::Text& label = *t.timerText;
  auto& audio = *l.world.engine().system<engine::AudioSystem>();
  EXPECT_EQ(label.text, "07:59") << "the level's eight minutes";
  const engine::Color white = label.color;

  t.timer = 17.02f;
  l.world.step();
  EXPECT_FALSE(t.offPause) << "17.02 - 1/60 is still above 17";
  const std::string before = label.text;
  EXPECT_EQ(before, "00:17");
  l.world.step();
  EXPECT_TRUE(t.offPause);
  EXPECT_FALSE(t.count);
  EXPECT_EQ(label.text, before) << "the label keeps its text in the frame the countdown starts";
  EXPECT_EQ(audio.timesPlayed("audio/final_countdown.ogg"), 1);
  EXPECT_FALSE(BG_MusicManager::Instance->musicSource->isPlaying());
  l.world.step();
  EXPECT_EQ(label.text, "00:16");
  EXPECT_EQ(label.color, white);

  t.timer = 10.0f;
  l.world.step();
  EXPECT_EQ(label.text, "00:09");
  EXPECT_EQ(label.color, engine::Color(165.0f / 255.0f, 0.0f, 0.0f, 1.0f));

  t.timer = 0.01f;
  l.world.step(3);
  EXPECT_TRUE(l.object("LevelTimer/Caught").activeSelf());
  EXPECT_FLOAT_EQ(PlayerManager::Instance->currentPlayerHealth, 0.0f) << "50 damage counts twice";
  EXPECT_TRUE(PlayerManager::isGameOver);
  l.world.stepSeconds(1.0f);
  EXPECT_FLOAT_EQ(PlayerManager::Instance->currentPlayerHealth, 0.0f) << "the damage is dealt once";
  EXPECT_FLOAT_EQ(t.timer, 0.0f);
  EXPECT_EQ(label.text, "00:00");
  EXPECT_EQ(audio.timesPlayed("audio/final_countdown.ogg"), 1);
}

TEST(WinningTimer, ALimitUnderSeventeenSecondsStartsTheCountdownAtOnce) {
  LevelWorld l;
  WinningTimer& t = l.timer();
  t.timer = 15.0f;  // as a 15 s limit's first frame
  l.world.step();
  EXPECT_TRUE(t.offPause);
  l.world.stepSeconds(2.0f);
  EXPECT_EQ(t.timerText->text, "00:12");
  EXPECT_EQ(l.world.engine().system<engine::AudioSystem>()->timesPlayed("audio/final_countdown.ogg"), 1);
}
