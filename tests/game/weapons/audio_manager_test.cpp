// AudioManager's one-shot player, the sound of every shot.
#include "weapons_fixture.h"

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/audio_system.h"
#include "game/settings/audio_manager.h"

#include <gtest/gtest.h>

using namespace engine;
using namespace weapons_test;

namespace {

// Plays clips through the manager and reads back what the audio system recorded as played and as
// still sounding. Each test builds its own hub with a source and a manager, then steps one frame
// before it uses the shared Instance. The clips are made in memory from constant samples, so no
// sound file is needed.
std::shared_ptr<AudioClip> tone(const char* name) {
  // 44100 mono samples at 44100 Hz last one second, so the first tone is still sounding when the
  // test counts after a single frame.
  return AudioClip::fromSamples(name, std::vector<int16_t>(44100, 1000), 1, 44100);
}

}  // namespace

TEST(AudioManager, PlaySFXOverlapsOneShotsOnItsOwnSourceAtItsVolume) {
  WeaponsWorld w;
  GameObject* hub = w.world().create("Audio");
  auto* source = hub->addComponent<AudioSource>();
  source->volume = 0.35f;
  hub->addComponent<AudioManager>();
  w.step();
  ASSERT_TRUE(AudioManager::Instance);
  EXPECT_EQ(AudioManager::Instance->sfxSource.get(), source);

  AudioManager::Instance->PlaySFX(tone("shot_a"));
  AudioManager::Instance->PlaySFX(tone("shot_b"));
  w.step();
  const AudioSystem& audio = *w.engine().system<AudioSystem>();
  ASSERT_EQ(audio.played().size(), 2u);
  EXPECT_EQ(audio.played()[0].clip, "shot_a");
  EXPECT_TRUE(audio.played()[1].oneShot);
  EXPECT_FLOAT_EQ(audio.played()[1].volume, 0.35f);
  EXPECT_EQ(audio.sounding().size(), 2u) << "the second shot does not cut the first";
}

TEST(AudioManager, AMissingClipWarnsAndPlaysNothing) {
  WeaponsWorld w;
  GameObject* hub = w.world().create("Audio");
  hub->addComponent<AudioSource>();
  hub->addComponent<AudioManager>();
  w.step();
  AudioManager::Instance->PlaySFX(nullptr);
  w.step();
  EXPECT_EQ(w.world().log().count(LogLevel::Warning, "Tried to play a null AudioClip!"), 1);
  EXPECT_TRUE(w.engine().system<AudioSystem>()->played().empty());
}
