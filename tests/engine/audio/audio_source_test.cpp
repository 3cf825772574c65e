// AudioSource on the recording null device: overlapping one-shots, loops, what the device is
// told (volume, pitch), missing clips, pausing, and sources that go away while sounding.
#include "audio_test_support.h"

#include "engine/core/log.h"
#include "engine/io/asset_database.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

using test::AudioWorld;
using test::tone;

// A 0.25 s clip lasts exactly 16 frames of AudioWorld::kDt.
constexpr int kQuarterFrames = 16;

TEST(AudioSource, OneShotsOverlapAndEachEndsAfterItsOwnLength) {
  AudioWorld w;
  auto shot = tone("pistol_shot", 0.25);
  AudioSource* gun = w.source("Pistol");

  // The three shots start at frames 0, 4 and 8, and at 16 frames each they end at 16, 20 and 24.
  // One source must hold them all at the same time.
  gun->playOneShot(shot);
  w.step(4);
  gun->playOneShot(shot, 0.5f);
  w.step(4);
  gun->playOneShot(shot);

  EXPECT_EQ(w.audio->sounding().size(), 3u);
  const auto& played = w.audio->played();
  ASSERT_EQ(played.size(), 3u);
  for (const PlayRecord& r : played) {
    EXPECT_EQ(r.clip, "pistol_shot");
    EXPECT_EQ(r.source, "Pistol");
    EXPECT_TRUE(r.oneShot);
    EXPECT_FALSE(r.loop);
  }
  EXPECT_FLOAT_EQ(played[1].volume, 0.5f);
  EXPECT_EQ(played[1].frame, 4u);
  EXPECT_DOUBLE_EQ(played[1].time, 4 * AudioWorld::kDt);

  // The first shot has played 8 of its 16 frames; the others end 4 and 8 frames later.
  w.step(kQuarterFrames - 8);
  EXPECT_EQ(w.audio->sounding().size(), 2u);
  w.step(4);
  EXPECT_EQ(w.audio->sounding().size(), 1u);
  // The source has no clip of its own and play() was never called, so a one-shot alone is enough
  // to make isPlaying() true.
  EXPECT_TRUE(gun->isPlaying());
  w.step(4);
  EXPECT_TRUE(w.audio->sounding().empty());
  EXPECT_FALSE(gun->isPlaying());
}

TEST(AudioSource, PlayRestartsTheClipWhileOneShotsGoOn) {
  AudioWorld w;
  AudioSource* player = w.source("Player", tone("jump", 0.25));
  player->play();
  player->playOneShot(tone("footstep", 0.25));
  w.step(5);
  // time() follows the voice started by play(), not the one-shot that runs beside it.
  EXPECT_FLOAT_EQ(player->time(), 5 * AudioWorld::kDt);

  player->play();

  EXPECT_FLOAT_EQ(player->time(), 0.0f);
  // A restart is recorded as a new sound: jump, footstep and jump again. Only two still sound,
  // because the new jump replaces the old one, and it comes after the footstep since it started
  // later.
  EXPECT_EQ(w.audio->played().size(), 3u);
  auto sounding = w.audio->sounding();
  ASSERT_EQ(sounding.size(), 2u);
  EXPECT_EQ(sounding[0].clip, "footstep");
  EXPECT_EQ(sounding[1].clip, "jump");
}

TEST(AudioSource, PlayingTheClipAgainBeforeItIsHeardIsStillOneSound) {
  AudioWorld w;
  // A spawned casing: playOnAwake starts the clip, then its script plays it again at start.
  AudioSource* casing = w.source("Casing");
  casing->clip = tone("shell_drop", 0.25);
  // AudioWorld::source() adds the component before it has a clip, so playOnAwake found nothing to
  // play. Disabling and enabling again triggers it with the clip in place.
  casing->setEnabled(false);
  casing->setEnabled(true);
  // No frame has passed since the clip started, so this call must neither add a second record nor
  // a second voice.
  casing->play();
  EXPECT_EQ(w.audio->played().size(), 1u);
  EXPECT_EQ(w.audio->sounding().size(), 1u);

  w.step();
  casing->play();  // a frame later it is a restart
  EXPECT_EQ(w.audio->played().size(), 2u);
  EXPECT_EQ(w.audio->sounding().size(), 1u);
}

TEST(AudioSource, ALoopingClipPlaysOnUntilStoppedOrUntilLoopIsTurnedOff) {
  AudioWorld w;
  AudioSource* breathing = w.source("Breathing", tone("breathing_loop", 0.25));
  breathing->loop = true;
  breathing->play();

  w.step(64 * 2 + 3);  // 2 s and 3 frames: eight passes through the clip and a bit

  EXPECT_TRUE(breathing->isPlaying());
  // The position wraps at the clip's end: 131 frames are eight passes of 16 and 3 frames more.
  EXPECT_FLOAT_EQ(breathing->time(), 3 * AudioWorld::kDt);
  ASSERT_EQ(w.audio->played().size(), 1u) << "a loop is one sound, not a sound per pass";
  EXPECT_TRUE(w.audio->played()[0].loop);
  ASSERT_EQ(w.audio->sounding().size(), 1u);
  EXPECT_TRUE(w.audio->sounding()[0].params.loop);

  // Without loop the current pass plays to its end (13 more frames).
  breathing->loop = false;
  // Twelve frames take the pass from frame 3 to frame 15, one short of the end, so the next single
  // step must finish it.
  w.step(kQuarterFrames - 3 - 1);
  EXPECT_TRUE(breathing->isPlaying());
  w.step(1);
  EXPECT_FALSE(breathing->isPlaying());

  breathing->loop = true;
  breathing->play();
  // 40 frames are two passes and a half, so stop() comes in the middle of the clip and the zero
  // time below is a real reset.
  w.step(40);
  breathing->stop();
  EXPECT_FALSE(breathing->isPlaying());
  EXPECT_TRUE(w.audio->sounding().empty());
  EXPECT_FLOAT_EQ(breathing->time(), 0.0f);
}

TEST(AudioSource, VolumeAndPitchReachTheDevice) {
  struct Case {
    const char* what;
    float volume, volumeScale, master;
    bool mute;
    float pitch;
    // The source's volume is limited to 1 first, then multiplied by the one-shot's scale and the
    // master volume, and the product is limited to 1 again. With volume 4 and scale 0.5 this gives
    // 1 × 0.5 = 0.5; limiting only the product of 2 would give 1. Pitch is kept between 0 and 3.
    float heardVolume, heardPitch;
  };
  const Case cases[] = {
      {"the source's volume", 0.35f, 1.0f, 1.0f, false, 1.0f, 0.35f, 1.0f},
      {"times the one-shot's scale", 0.5f, 0.5f, 1.0f, false, 1.0f, 0.25f, 1.0f},
      {"times the listener's master volume", 0.8f, 1.0f, 0.5f, false, 1.0f, 0.4f, 1.0f},
      {"muted sources keep playing silently", 0.8f, 1.0f, 1.0f, true, 1.0f, 0.0f, 1.0f},
      {"never louder than full", 1.0f, 3.0f, 1.0f, false, 1.0f, 1.0f, 1.0f},
      {"a volume above 1 counts as 1", 4.0f, 0.5f, 1.0f, false, 1.0f, 0.5f, 1.0f},
      {"the pitch", 1.0f, 1.0f, 1.0f, false, 2.2f, 1.0f, 2.2f},
      {"pitch at most 3", 1.0f, 1.0f, 1.0f, false, 7.0f, 1.0f, 3.0f},
      {"no reverse playback", 1.0f, 1.0f, 1.0f, false, -1.0f, 1.0f, 0.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    AudioWorld w;
    // Must come after the AudioWorld is made, because making one sets the master volume back to 1.
    AudioListener::volume = c.master;
    AudioSource* s = w.source("Speaker");
    s->volume = c.volume;
    s->mute = c.mute;
    s->pitch = c.pitch;
    s->playOneShot(tone("hurt_1", 0.25), c.volumeScale);
    ASSERT_EQ(w.audio->played().size(), 1u);
    EXPECT_FLOAT_EQ(w.audio->played()[0].volume, c.heardVolume);
    EXPECT_FLOAT_EQ(w.audio->played()[0].pitch, c.heardPitch);
  }
}

TEST(AudioSource, ChangesWhileSoundingReachTheDeviceAtTheEndOfTheFrame) {
  AudioWorld w;
  AudioSource* breathing = w.source("Breathing", tone("breathing_loop", 1.0));
  breathing->loop = true;
  breathing->pitch = 0.8f;
  breathing->play();
  w.step();

  breathing->pitch = 2.2f;  // health fell
  breathing->volume = 0.3f;
  AudioListener::volume = 0.5f;
  // The new field values reach the running voice during this tick, without a restart. The volume
  // becomes 0.3 × 0.5 = 0.15, since the listener's master volume is applied to voices that already
  // sound too.
  w.step();

  auto sounding = w.audio->sounding();
  ASSERT_EQ(sounding.size(), 1u);
  EXPECT_FLOAT_EQ(sounding[0].params.pitch, 2.2f);
  EXPECT_FLOAT_EQ(sounding[0].params.volume, 0.15f);
  EXPECT_FLOAT_EQ(w.audio->played()[0].pitch, 0.8f) << "the recording keeps the start values";
}

TEST(AudioSource, PitchChangesHowLongASoundLasts) {
  AudioWorld w;
  AudioSource* fast = w.source("Fast");
  fast->pitch = 2.0f;
  AudioSource* slow = w.source("Slow");
  slow->pitch = 0.5f;
  fast->playOneShot(tone("roar", 0.25));
  slow->playOneShot(tone("roar", 0.25));

  // At pitch 2 the 16-frame clip lasts 8 frames, so it must still sound after 7 and be over after
  // the eighth.
  w.step(kQuarterFrames / 2 - 1);
  EXPECT_TRUE(fast->isPlaying());
  w.step(1);
  EXPECT_FALSE(fast->isPlaying());
  // At pitch 0.5 the clip lasts 32 frames. Eight have passed, and these 23 bring it to 31, one
  // before its end.
  w.step(kQuarterFrames * 2 - kQuarterFrames / 2 - 1);
  EXPECT_TRUE(slow->isPlaying());
  w.step(1);
  EXPECT_FALSE(slow->isPlaying());
}

TEST(AudioSource, AMissingClipPlaysNothingAndWarnsOncePerSource) {
  AudioWorld w;
  registerAudioLoaders();
  AssetDatabase::instance().clearCache();  // the database remembers failed loads
  // The capture has to exist before the Gate source is made, because the load that fails on the
  // next lines logs the file name counted at the end.
  LogCapture log;
  AudioSource* door = w.source("Door");
  AudioSource* gate = w.source("Gate", AssetDatabase::instance().load<AudioClip>("audio/no_such_sound.wav"));

  // Every call is made twice or followed by more frames to prove that warnings do not repeat.
  // play() and playOneShot() keep separate warnings, so Door ends up with one of each.
  door->play();
  door->play();
  gate->play();
  door->playOneShot(nullptr);
  door->playOneShot(nullptr);
  w.step(3);

  EXPECT_TRUE(w.audio->played().empty());
  EXPECT_FALSE(door->isPlaying());
  EXPECT_FALSE(gate->isPlaying());
  EXPECT_EQ(log.count(LogLevel::Warning, "AudioSource on 'Door' has no clip to play"), 1);
  EXPECT_EQ(log.count(LogLevel::Warning, "AudioSource on 'Gate' has no clip to play"), 1);
  EXPECT_EQ(log.count(LogLevel::Warning, "AudioSource on 'Door' was asked to play a one-shot with no clip"),
            1);
  EXPECT_EQ(log.countContaining("no_such_sound.wav"), 1) << "the failed load names the file once";
}

TEST(AudioSource, ASourceThatGoesAwayFallsSilentAndCanPlayAgainWhenBack) {
  struct Case {
    const char* what;
    // Lambdas that capture nothing convert to plain function pointers, so each row can carry its
    // own way to leave and return.
    void (*away)(AudioSource&);
    void (*back)(AudioSource&);
  };
  const Case cases[] = {
      {"component disabled", [](AudioSource& s) { s.setEnabled(false); },
       [](AudioSource& s) { s.setEnabled(true); }},
      {"object deactivated", [](AudioSource& s) { s.gameObject().setActive(false); },
       [](AudioSource& s) { s.gameObject().setActive(true); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    AudioWorld w;
    LogCapture log;
    AudioSource* s = w.source("Door", tone("door_move", 1.0));
    s->loop = true;
    // A looping clip and a one-shot of 64 frames are both far from their end after two steps, so
    // the silence below can only come from the source going away.
    s->play();
    s->playOneShot(tone("switch", 1.0));
    w.step(2);

    c.away(*s);
    EXPECT_FALSE(s->isPlaying());
    EXPECT_TRUE(w.audio->sounding().empty());
    // A source that is away refuses to play: the record stays at the two earlier sounds, and two
    // tries give one warning.
    s->play();
    s->play();
    EXPECT_EQ(w.audio->played().size(), 2u);
    EXPECT_EQ(log.count(LogLevel::Warning, "AudioSource on 'Door' is disabled or inactive and cannot play"),
              1);
    w.step(2);

    c.back(*s);  // playOnAwake: the clip starts again
    // Only the clip comes back. The one-shot that was cut off stays gone, which is why three
    // sounds are recorded but just one is sounding.
    EXPECT_TRUE(s->isPlaying());
    EXPECT_EQ(w.audio->played().size(), 3u);
    EXPECT_EQ(w.audio->sounding().size(), 1u);
  }
}

TEST(AudioSource, DestroyingASoundingSourceEndsItsVoices) {
  AudioWorld w;
  AudioSource* s = w.source("Grenade", tone("grenade_bounce", 1.0));
  s->loop = true;
  s->play();
  s->playOneShot(tone("explosion", 1.0));
  w.step();

  // From here on the source pointer must not be used, so the check goes through the audio system.
  // Both clips last 64 frames and one of them loops, so neither could have ended by itself this
  // early.
  destroy(s->gameObject());
  w.step();
  EXPECT_TRUE(w.audio->sounding().empty());

  // Destroying only the component works the same way.
  AudioSource* t = w.source("Soldier", tone("soldier_shot", 1.0));
  t->play();
  w.step();
  // The Soldier object itself stays alive here, so its voice has to end with the component and not
  // with the object.
  destroy(*t);
  w.step(2);
  EXPECT_TRUE(w.audio->sounding().empty());
}

TEST(AudioSource, PauseHoldsEveryVoiceWhereItIs) {
  AudioWorld w;
  AudioSource* s = w.source("Music", tone("menu_music", 1.0));
  s->play();
  s->playOneShot(tone("ui_click", 0.25));
  w.step(4);

  s->pause();
  // A paused source counts as not playing, yet its voices stay in sounding() and are marked as
  // paused.
  EXPECT_FALSE(s->isPlaying());
  EXPECT_TRUE(s->isPaused());
  for (const SoundingVoice& v : w.audio->sounding()) EXPECT_TRUE(v.paused);
  // Longer than both sounds, which last 64 and 16 frames. If any time ran on during the pause, at
  // least the click would have ended and the count below would drop.
  w.step(100);
  EXPECT_FLOAT_EQ(s->time(), 4 * AudioWorld::kDt);
  EXPECT_EQ(w.audio->sounding().size(), 2u);

  s->unPause();
  EXPECT_TRUE(s->isPlaying());
  // The click had played 4 frames before the pause, and these 11 take it to 15, one before its
  // end.
  w.step(kQuarterFrames - 4 - 1);
  EXPECT_EQ(w.audio->sounding().size(), 2u);
  w.step(1);
  EXPECT_EQ(w.audio->sounding().size(), 1u) << "the click ends after its 16 unpaused frames";
  EXPECT_FALSE(w.audio->sounding()[0].paused);
}

TEST(AudioSource, SoundsPlayOnWhileGameTimeStandsStill) {
  AudioWorld w;
  AudioSource* s = w.source("Player");
  Time::setTimeScale(0.0f);  // the pause menu is up
  s->playOneShot(tone("ui_click", 0.25));
  // With a time scale of 0 the game clock does not advance, but the sound must still end after its
  // 16 frames, because voices run on the unscaled frame time.
  w.step(kQuarterFrames);
  EXPECT_FALSE(s->isPlaying());
  EXPECT_DOUBLE_EQ(w.audio->played()[0].time, 0.0);
}

TEST(AudioSource, TimeChoosesWhereTheClipPlays) {
  AudioWorld w;
  AudioSource* s = w.source("Music", tone("level_music", 1.0));
  // Setting the time before play() chooses the start. From 0.75 s a one-second clip has 0.25 s
  // left, which is 16 frames.
  s->setTime(0.75f);
  s->play();
  EXPECT_FLOAT_EQ(s->time(), 0.75f);
  w.step(kQuarterFrames - 1);
  EXPECT_TRUE(s->isPlaying());
  w.step(1);
  EXPECT_FALSE(s->isPlaying());

  s->play();
  EXPECT_FLOAT_EQ(s->time(), 0.0f) << "a set time is used by one play only";
  // While the clip is sounding the same call moves its position at once, and a value past the end
  // is limited to the clip's length, so 9 becomes 1.
  s->setTime(0.5f);
  EXPECT_FLOAT_EQ(s->time(), 0.5f);
  s->setTime(9.0f);
  EXPECT_FLOAT_EQ(s->time(), 1.0f);
}

TEST(AudioSource, InstantiatingACopiesTheDesignerFieldsAndTheCopyPlaysOnAwake) {
  AudioWorld w;
  AudioSource* original = w.source("Casing");
  original->clip = tone("shell_drop", 0.25);
  original->volume = 0.6f;
  original->pitch = 1.3f;
  original->loop = true;
  original->spatialBlend = 1.0f;
  original->minDistance = 2.0f;
  original->maxDistance = 30.0f;
  original->mute = true;
  EXPECT_TRUE(w.audio->played().empty()) << "the clip came after the component was enabled";

  // The copy has its clip from the beginning, unlike the original, so playOnAwake starts it. It is
  // also muted, and a muted source still counts as playing and is still recorded.
  GameObject* copy = instantiate(original->gameObject());
  auto* s = copy->getComponent<AudioSource>();
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->clip, original->clip);
  EXPECT_FLOAT_EQ(s->volume, 0.6f);
  EXPECT_FLOAT_EQ(s->pitch, 1.3f);
  EXPECT_TRUE(s->loop);
  EXPECT_FLOAT_EQ(s->spatialBlend, 1.0f);
  EXPECT_FLOAT_EQ(s->minDistance, 2.0f);
  EXPECT_FLOAT_EQ(s->maxDistance, 30.0f);
  EXPECT_TRUE(s->mute);
  EXPECT_TRUE(s->isPlaying());
  EXPECT_FALSE(original->isPlaying());
  ASSERT_EQ(w.audio->played().size(), 1u);
  // Compared with the copy's actual name, so the test does not depend on how instantiate() names
  // copies.
  EXPECT_EQ(w.audio->played()[0].source, copy->name());
}

TEST(AudioSource, NamedOperationsPlayAndStop) {
  AudioWorld w;
  AudioSource* s = w.source("Door", tone("door_move", 1.0));
  // The operation is looked up by its text at run time, so a name that is missing or spelled
  // differently makes callOperation fail here and not at compile time.
  EXPECT_TRUE(callOperation(*s, "Play"));
  EXPECT_TRUE(s->isPlaying());
  EXPECT_TRUE(callOperation(*s, "Pause"));
  EXPECT_TRUE(s->isPaused());
  EXPECT_TRUE(callOperation(*s, "UnPause"));
  EXPECT_TRUE(callOperation(*s, "Stop"));
  EXPECT_FALSE(s->isPlaying());
}

}  // namespace
}  // namespace engine
