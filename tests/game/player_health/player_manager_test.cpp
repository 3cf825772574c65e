// PlayerManager: damage, death, the hit flash, the blood overlay, hurt sounds, breathing and
// regeneration, in a headless level.
#include "health_fixture.h"

#include "engine/audio/audio_clip.h"
#include "engine/io/asset_database.h"
#include "game/player/health_bar.h"
#include "game/settings/bg_music_manager.h"
#include "game/weapons/weapon_controller.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

using namespace engine;
using namespace health_test;

// Drives PlayerManager by real hits or by writing currentPlayerHealth directly, then checks the
// level around it. A hit changes health, the death flag, the flash and the overlay within the
// call, while the bar, breathing and regeneration follow in later frames, so tests step the world
// before checking those. Death also sets static state such as isGameOver and the time scale, and
// each test or case therefore starts from a new HealthWorld.
TEST(PlayerManager, DamageCountsTwiceAndOnlyAHitThatLeavesZeroOrMoreFlashes) {
  struct Case {
    float health;
    int damage;
    float after;
    bool dead;
    bool flashes;
  };
  // Health falls by twice the damage: 100 - 2 * 5 = 90 and 10 - 2 * 6 = -2. Exactly 0 both kills
  // and flashes; below 0 kills without a flash.
  const Case cases[] = {
      {100, 5, 90, false, true},
      {100, 50, 0, true, true},  // the level timer's 50 takes exactly a full 100
      {10, 5, 0, true, true},
      {10, 6, -2, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.health) + " health, " + std::to_string(c.damage) + " damage");
    HealthWorld w;
    w.manager().currentPlayerHealth = c.health;
    w.manager().TakeDamage(c.damage);
    EXPECT_FLOAT_EQ(w.manager().currentPlayerHealth, c.after);
    EXPECT_EQ(PlayerManager::isGameOver.get(), c.dead);
    EXPECT_EQ(w.hitFlash().enabled(), c.flashes);
    EXPECT_EQ(w.manager().startCoolDown, c.flashes) << "only a hit that flashes restarts the cooldown";
  }
}

TEST(PlayerManager, DeathAtExactlyZeroPlaysTheDeathStopsTheMusicAndStartsTheGameOverSequence) {
  HealthWorld w;
  GameObject* music = w.world.create("Music");
  auto* source = music->addComponent<AudioSource>();
  source->clip = AssetDatabase::instance().load<AudioClip>("audio/music_level_1.ogg");
  source->loop = true;
  // The manager gets a source that is really playing, confirmed by the assertion after the step;
  // otherwise the later check for silence would prove nothing.
  music->addComponent<BG_MusicManager>()->musicSource = source;
  source->play();
  w.world.step();
  ASSERT_TRUE(source->isPlaying());

  // 2 * 50 takes the full 100 in one hit.
  w.manager().TakeDamage(50);

  EXPECT_FLOAT_EQ(w.manager().currentPlayerHealth, 0.0f);
  EXPECT_TRUE(PlayerManager::isGameOver.get());
  EXPECT_TRUE(w.arms().getBool("FPS_Death"));
  EXPECT_TRUE(w.deathCam().getBool("Player_Death"));
  EXPECT_FALSE(source->isPlaying());
  EXPECT_TRUE(w.deathBlood().activeSelf());
  EXPECT_TRUE(w.gameOverPanel().activeSelf());
  EXPECT_FLOAT_EQ(Time::timeScale(), 0.2f);
  EXPECT_TRUE(w.hitFlash().enabled()) << "a hit leaving exactly 0 still flashes";
  // 1 - 0 / 100: the overlay is fully opaque at zero health.
  EXPECT_FLOAT_EQ(w.overlay().color.a, 1.0f);
}

TEST(PlayerManager, EveryHitAfterDeathRunsTheDeathAgain) {
  HealthWorld w;
  w.manager().TakeDamage(50);
  w.world.stepSeconds(13.0f);  // 2.6 game seconds at a fifth of the speed
  ASSERT_FLOAT_EQ(Time::timeScale(), 0.0f);
  EXPECT_FLOAT_EQ(w.manager().currentPlayerHealth, 0.0f) << "a dead player does not regenerate";
  EXPECT_FLOAT_EQ(w.bar().value(), 0.0f);
  // Clears the marks of the first death, so the checks below can pass only if the next hit sets
  // them again.
  w.arms().resetTrigger("FPS_Death");
  w.deathCam().resetTrigger("Player_Death");
  w.deathBlood().setActive(false);

  w.manager().TakeDamage(1);

  // 0 - 2 * 1: health keeps falling below zero after death.
  EXPECT_FLOAT_EQ(w.manager().currentPlayerHealth, -2.0f);
  EXPECT_TRUE(w.arms().getBool("FPS_Death"));
  EXPECT_TRUE(w.deathCam().getBool("Player_Death"));
  EXPECT_TRUE(w.deathBlood().activeSelf());
  EXPECT_FLOAT_EQ(Time::timeScale(), 0.2f) << "another game-over sequence";
  EXPECT_FALSE(w.hitFlash().enabled());
}

TEST(PlayerManager, TheDeathTriggerGoesToTheArmsOfTheGunInHand) {
  HealthWorld w;
  // Changes the weapon index and the active arms together, then steps a frame before the hit.
  // findAny is needed for the rifle arms because they start inactive.
  WeaponController::currentWeaponIndex = 1;
  w.world.find("Player/PistolArms")->setActive(false);
  w.findAny("Player/RifleArms")->setActive(true);
  w.world.step();

  w.manager().TakeDamage(50);

  auto* rifle = w.world.find("Player/RifleArms")->getComponent<Animator>();
  EXPECT_EQ(w.manager().Character.get(), rifle);
  EXPECT_TRUE(rifle->getBool("FPS_Death"));
}

TEST(PlayerManager, BreathingLoopsFromNinetyHealthDownAndQuickensTowardsDeath) {
  struct Case {
    float health;
    bool breathing;
    float pitch;
  };
  // The pitch is 2.2 - 1.4 * health / 100: 0.94 at 90, 1.5 at 50 and 2.186 at 1. Exactly 90 still
  // breathes. The pitch in the silent rows is not checked.
  const Case cases[] = {
      {90.0f, true, 2.2f - 1.4f * 0.9f},
      {50.0f, true, 1.5f},
      {1.0f, true, 2.2f - 1.4f * 0.01f},
      {90.5f, false, 1.0f},
      {100.0f, false, 1.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.health) + " health");
    HealthWorld w;
    w.manager().currentPlayerHealth = c.health;
    w.world.step();
    EXPECT_EQ(w.manager().isBreathing, c.breathing);
    EXPECT_EQ(w.breath().isPlaying(), c.breathing);
    if (c.breathing) {
      EXPECT_TRUE(w.breath().loop);
      EXPECT_EQ(w.breath().clip->assetPath(), "audio/breathing_loop.ogg");
      EXPECT_NEAR(w.breath().pitch, c.pitch, 1e-5f);
    }
  }
}

TEST(PlayerManager, BreathingStopsAboveNinetyAndKeepsItsLastPitchOnceDead) {
  HealthWorld w;
  w.manager().currentPlayerHealth = 20.0f;
  w.world.step();
  ASSERT_TRUE(w.breath().isPlaying());
  float pitch = w.breath().pitch;

  // By the formula, 0 health would give 2.2 instead of the 1.92 of 20 health, so an unchanged
  // pitch shows that it is no longer updated.
  w.manager().currentPlayerHealth = 0.0f;
  w.world.step();
  EXPECT_TRUE(w.breath().isPlaying()) << "at 0 the loop keeps playing";
  EXPECT_FLOAT_EQ(w.breath().pitch, pitch);

  // Just above the limit of 90, the loop stops and its loop flag is cleared too.
  w.manager().currentPlayerHealth = 90.5f;
  w.world.step();
  EXPECT_FALSE(w.manager().isBreathing);
  EXPECT_FALSE(w.breath().isPlaying());
  EXPECT_FALSE(w.breath().loop);
  EXPECT_EQ(w.audio().timesPlayed("audio/breathing_loop.ogg"), 1) << "started once, not every frame";
}

TEST(PlayerManager, RegenerationWaitsOneSecondAfterTheLastHitAndSnapsToFull) {
  HealthWorld w;
  w.manager().TakeDamage(1);  // 98
  w.world.stepSeconds(0.5f);
  w.manager().TakeDamage(1);  // 96: the cooldown starts again
  // Taken right after the second hit, as the zero point for the duration check at the end.
  double lastHit = w.world.engine().time().time;
  // Just short of the one-second cooldown, which the second hit restarted; counted from the first
  // hit, 1.45 s would have passed and healing would have begun.
  w.world.stepSeconds(0.95f);
  EXPECT_FLOAT_EQ(w.manager().currentPlayerHealth, 96.0f) << "still cooling down";
  EXPECT_FALSE(w.manager().canreGenerate);

  w.world.stepSeconds(1.05f);  // 2 s after the last hit: about 1 s of regeneration at 1 per second
  EXPECT_TRUE(w.manager().canreGenerate);
  EXPECT_NEAR(w.manager().currentPlayerHealth, 97.0f, 0.05f);
  // 1 - 97 / 100: the overlay fades as health returns.
  EXPECT_NEAR(w.overlay().color.a, 0.03f, 0.001f);

  float highest = 0.0f;
  w.world.stepUntil(
      [&] {
        // The condition also records the peak at each check, so an overshoot above 100 on the way
        // would be caught even if the final value is right.
        highest = std::max(highest, w.manager().currentPlayerHealth);
        return !w.manager().canreGenerate;
      },
      5.0f);
  EXPECT_FLOAT_EQ(w.manager().currentPlayerHealth, 100.0f) << "snapped to the maximum exactly";
  EXPECT_LE(highest, 100.0f);
  EXPECT_FLOAT_EQ(w.manager().healCooldown, -1.0f);
  // 1 s of cooldown, then 3 s from 96 to 99, then the snap.
  EXPECT_NEAR(w.world.engine().time().time, lastHit + 4.0, 0.05) << "stopped once within 1 of full";
}

TEST(PlayerManager, EachHitFlashEndsAfterItsOwnHitTimer) {
  HealthWorld w;
  w.manager().TakeDamage(1);
  w.world.stepSeconds(0.15f);
  // This flash alone would last from 0.15 s to 0.40 s. The check at 0.27 s falls after the first
  // timer's end and before the second's.
  w.manager().TakeDamage(1);
  EXPECT_TRUE(w.hitFlash().enabled());
  w.world.stepSeconds(0.12f);  // the first flash's 0.25 s are over
  EXPECT_FALSE(w.hitFlash().enabled()) << "the first flash switches the image off for both";
  // At 0.47 s the second timer has run out as well, and the image is still off.
  w.world.stepSeconds(0.2f);
  EXPECT_FALSE(w.hitFlash().enabled());
}

TEST(PlayerManager, TheOverlayFollowsHealthWhileAliveAndFreezesAtDeath) {
  HealthWorld w;
  EXPECT_FLOAT_EQ(w.overlay().color.a, 0.0f);
  EXPECT_FLOAT_EQ(w.overlay().color.r, 0.5f) << "only the opacity changes";
  // 100 - 2 * 15 = 70, so the opacity is 1 - 0.7 = 0.3.
  w.manager().TakeDamage(15);
  EXPECT_FLOAT_EQ(w.overlay().color.a, 0.3f);

  w.manager().currentPlayerHealth = 100.0f;  // the healing pickup
  // Remembered because the write above bypasses TakeDamage: the next frame must update the overlay
  // without touching the cooldown.
  bool wasCoolingDown = w.manager().startCoolDown;
  w.world.step();
  EXPECT_FLOAT_EQ(w.overlay().color.a, 0.0f) << "cleared on the next frame";
  EXPECT_EQ(w.manager().startCoolDown, wasCoolingDown) << "healing leaves regeneration as it was";

  w.manager().TakeDamage(50);
  // If the overlay still followed health, 60 would bring it to 0.4. The death flag stays set
  // although health is above zero again.
  w.manager().currentPlayerHealth = 60.0f;
  w.world.step();
  EXPECT_FLOAT_EQ(w.overlay().color.a, 1.0f) << "frozen once dead";
}

TEST(PlayerManager, HurtNeverPlaysTheSameSoundTwiceInARow) {
  HealthWorld w;
  // Twelve draws from three clips, enough to make a repeat very likely if the choice were purely
  // random.
  for (int i = 0; i < 12; ++i) w.manager().Hurt();
  w.world.step();
  std::vector<std::string> played;
  // Other sources may be in the record too, so only sounds from the player object are compared.
  for (const PlayRecord& r : w.audio().played())
    if (r.source == "Player") played.push_back(r.clip);
  ASSERT_EQ(played.size(), 12u);
  for (size_t i = 1; i < played.size(); ++i) EXPECT_NE(played[i], played[i - 1]) << "at sound " << i;
  for (const PlayRecord& r : w.audio().played()) EXPECT_TRUE(r.oneShot) << "hurt sounds overlap";
  // Hurt changes the order of hurtSound as it plays, so code must not rely on the order given in
  // the scene.
  EXPECT_EQ(w.manager().hurtSound[0]->assetPath(), played.back()) << "slot 0 holds the clip played last";
  EXPECT_EQ(w.manager().m_AudioSource->clip, w.manager().hurtSound[0]);
}

TEST(PlayerManager, TheHealthBarStartsFullAndFollowsHealthEveryFrame) {
  LevelOptions options;
  options.managerFields = R"(, "maximumPlayerHealth": 120)";
  HealthWorld w(options);
  EXPECT_FLOAT_EQ(w.bar().maxValue(), 120.0f);
  EXPECT_FLOAT_EQ(w.manager().currentPlayerHealth, 120.0f);
  // 120 - 2 * 10 = 100.
  w.manager().TakeDamage(10);
  w.world.step();
  EXPECT_FLOAT_EQ(w.bar().value(), 100.0f);
  // 100 - 2 * 60 = -20, which the slider shows as 0.
  w.manager().TakeDamage(60);
  w.world.step();
  EXPECT_FLOAT_EQ(w.bar().value(), 0.0f) << "health below 0 shows an empty bar";
}

TEST(PlayerManager, HostageCountsEveryHostageReached) {
  HealthWorld w;
  w.manager().Hostage();
  w.manager().Hostage();
  // Hostages grows with each call; Hostages_Count reads 1 after two, so the two fields are not
  // interchangeable.
  EXPECT_EQ(w.manager().Hostages, 2);
  EXPECT_EQ(w.manager().Hostages_Count, 1);
}

TEST(PlayerManager, EveryLevelStartsAliveAtFullHealth) {
  HealthWorld w;
  // Turns each line logged so far into a failure that prints its text, so the level must start
  // without a single message.
  for (const LogLine& line : w.world.log().lines()) ADD_FAILURE() << line.text;
  EXPECT_FLOAT_EQ(w.manager().currentPlayerHealth, 100.0f);
  EXPECT_EQ(w.manager().m_AudioSource.get(), w.world.find("Player")->getComponent<AudioSource>());
  EXPECT_EQ(w.manager().Character.get(), &w.arms());

  w.manager().TakeDamage(50);
  ASSERT_TRUE(PlayerManager::isGameOver.get());
  // Reloads directly, without the respawn system. The step is needed for the new manager to start,
  // and manager() then returns that new one.
  w.world.loadScene(1);
  w.world.step();
  EXPECT_FALSE(PlayerManager::isGameOver.get()) << "the next level's manager clears the flag";
  EXPECT_FLOAT_EQ(w.manager().currentPlayerHealth, 100.0f);
}

TEST(PlayerManager, HurtWithFewerThanTwoSoundsPlaysWhatThereIsAndWarnsOnce) {
  for (size_t clips : {size_t{0}, size_t{1}}) {
    SCOPED_TRACE(clips);
    HealthWorld w;
    // Shrinking drops clips from the end, so the one that may remain is hurt_1.wav.
    w.manager().hurtSound.resize(clips);
    w.manager().Hurt();
    w.manager().Hurt();
    w.world.step();
    // Two calls play a lone clip twice: with nothing to alternate with, the repeat is allowed. The
    // warning comes once for both calls.
    EXPECT_EQ(w.audio().timesPlayed("audio/hurt_1.wav"), clips == 1 ? 2 : 0);
    EXPECT_EQ(w.world.log().countContaining("needs at least two hurt sounds"), 1);
  }
}
