// AudioSystem: the choice of sound device (headless, real, fallback) and the recording that game
// tests read.
#include "audio_test_support.h"

#include "engine/audio/openal_backend.h"
#include "engine/core/log.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

using test::AudioWorld;
using test::tone;

TEST(AudioSystem, HeadlessRunsNeedNoSoundHardware) {
  AudioWorld w;  // Auto on a headless engine
  EXPECT_EQ(w.audio->backendName(), "null");
  // Getting the null device because the engine is headless is the normal choice, not a fallback,
  // so the flag must stay false.
  EXPECT_FALSE(w.audio->fellBack());

  AudioSource* s = w.source("Player", tone("breathing_loop", 0.5));
  s->loop = true;
  s->play();
  s->playOneShot(tone("hurt_1", 0.25));
  // 60 frames outlast the 16-frame one-shot and take the 32-frame loop past its first pass. The
  // one-shot has ended but stays in the recording.
  w.step(60);

  EXPECT_EQ(OpenAlBackend::openDeviceCount(), 0) << "no OpenAL device was opened";
  EXPECT_EQ(w.audio->played().size(), 2u);
  EXPECT_TRUE(s->isPlaying());
}

TEST(AudioSystem, ADeviceThatCannotOpenFallsBackToSilenceWithOneWarning) {
  LogCapture log;
  // AudioWorld always runs headless, so this test builds its own engine and repeats the same
  // set-up by hand: types registered first, audio installed after them.
  Engine engine(EngineConfig{.headless = false});
  registerCoreTypes();
  registerAudioTypes();
  AudioSystem& audio = installAudio(
      engine, AudioConfig{.device = AudioDevice::OpenAl, .deviceName = "Hollowrun: no such device"});

  EXPECT_TRUE(audio.fellBack());
  EXPECT_EQ(audio.backendName(), "null");
  EXPECT_EQ(log.countLevel(LogLevel::Warning), 1);
  EXPECT_EQ(log.countContaining("No sound device could be opened"), 1);
  EXPECT_EQ(OpenAlBackend::openDeviceCount(), 0);

  // The game goes on: sources play, time runs, sounds end.
  auto* s = engine.createGameObject("Gun")->addComponent<AudioSource>();
  s->playOneShot(tone("rifle_shot", 0.25));
  EXPECT_TRUE(s->isPlaying());
  for (int i = 0; i < 16; ++i) engine.tick(AudioWorld::kDt);
  EXPECT_FALSE(s->isPlaying());
  // Playing on the silent device must not add warnings, so the count is still the one from the
  // failed opening.
  EXPECT_EQ(log.countLevel(LogLevel::Warning), 1);
}

TEST(AudioSystem, TheRecordingListsEverySoundInTheOrderItStartedUntilCleared) {
  AudioWorld w;
  AudioSource* gun = w.source("Rifle");
  AudioSource* door = w.source("Door", tone("door_move", 0.25));
  // Set before play(), because the recording keeps the position at which a sound started.
  door->transform().setPosition({4, 0, 9});
  gun->playOneShot(tone("rifle_shot", 0.25));
  door->play();
  w.step(3);
  gun->playOneShot(tone("reload", 0.25));
  gun->playOneShot(tone("rifle_shot", 0.25));

  const auto& played = w.audio->played();
  ASSERT_EQ(played.size(), 4u);
  EXPECT_EQ(played[0].clip, "rifle_shot");
  EXPECT_EQ(played[1].clip, "door_move");
  EXPECT_FALSE(played[1].oneShot);
  EXPECT_EQ(played[1].position, Vector3(4, 0, 9));
  EXPECT_EQ(played[2].clip, "reload");
  EXPECT_EQ(played[2].frame, 3u);
  // Counts by clip name: the two rifle shots are separate clip objects that happen to share one.
  EXPECT_EQ(w.audio->timesPlayed("rifle_shot"), 2);
  EXPECT_EQ(w.audio->timesPlayed("explosion"), 0);

  w.audio->clearPlayed();
  EXPECT_TRUE(w.audio->played().empty());
  // Each sound lasts 16 frames and only 3 have passed, so all four are still running.
  EXPECT_EQ(w.audio->sounding().size(), 4u) << "clearing the record does not stop anything";
}

TEST(AudioSystem, SourcesAndListenersMadeBeforeInstallingJoinIt) {
  registerCoreTypes();
  registerAudioTypes();
  // There is no AudioWorld here to reset class-wide state, so leftovers from earlier tests are
  // cleared by hand before the engine is made.
  ClassWideRegistry::resetAll();
  Engine engine(EngineConfig{.headless = true});
  GameObject* camera = engine.createGameObject("Camera");
  auto* ears = camera->addComponent<AudioListener>();
  auto* s = engine.createGameObject("Music")->addComponent<AudioSource>();
  s->clip = tone("menu_music", 1.0);
  auto* idle = engine.createGameObject("Disabled")->addComponent<AudioSource>();
  idle->setEnabled(false);

  AudioSystem& audio = installAudio(engine);
  // The source was made before there was an audio system, so this call only works if installing
  // picked it up. The disabled source was also made earlier and has to join as well, so that
  // enabling it plays its clip.
  s->play();
  EXPECT_TRUE(s->isPlaying());
  EXPECT_EQ(audio.activeListener(), ears);
  EXPECT_EQ(audio.played().size(), 1u);
  idle->clip = s->clip;
  idle->setEnabled(true);  // playOnAwake
  EXPECT_EQ(audio.played().size(), 2u);
}

TEST(AudioSystem, InstallingTwiceKeepsOneSystem) {
  AudioWorld w;
  // AudioWorld has already installed the system, so a second call must hand back the same object,
  // which the comparison of addresses proves.
  EXPECT_EQ(&installAudio(w.engine), w.audio);
}

}  // namespace
}  // namespace engine
