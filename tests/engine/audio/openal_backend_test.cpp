// OpenAlBackend: the real sound path. The loopback device (ALC_SOFT_loopback) mixes into memory,
// so these tests hear what OpenAL would send to the speakers without any sound hardware; the
// null output driver stands in for a sound card. Skipped where OpenAL cannot open even those.
#include "audio_test_support.h"

#include "engine/audio/openal_backend.h"
#include "engine/core/log.h"

#include <gtest/gtest.h>

#include <cmath>

namespace engine {
namespace {

using test::AudioWorld;

// The clips and the loopback device share this rate, so 4800 frames are 0.1 s in both.
constexpr int kRate = 48000;

struct Heard {
  double left = 0.0, right = 0.0;  // RMS per ear
  int crossings = 0;               // swings of the left ear through zero: twice the frequency
};

// OpenAL dithers its 16-bit output, so silence is a faint hiss of about one step.
constexpr double kSilence = 2.0;

// Rendering moves only OpenAL's mixer forward by that many frames. It does not tick the game, so
// changed fields need a step() before they can be heard here.
Heard listen(OpenAlBackend& al, int frames) {
  std::vector<int16_t> pcm(static_cast<size_t>(frames) * 2);
  EXPECT_TRUE(al.renderLoopback(pcm.data(), frames));
  Heard h;
  int side = 0;  // -1 below, +1 above the dither: a swing counts once however the hiss wobbles
  for (int f = 0; f < frames; ++f) {
    int16_t l = pcm[2 * f];
    // Summed as double, because the squares of thousands of 16-bit samples would overflow an int.
    h.left += double(l) * l;
    h.right += double(pcm[2 * f + 1]) * pcm[2 * f + 1];
    // Between -100 and 100 the previous side is kept. The samples 0, 150, 50, -50, -150 give sides
    // 0, 1, 1, 1, -1, which is one crossing. Leaving the starting side 0 is not counted.
    int now = l > 100 ? 1 : (l < -100 ? -1 : side);
    if (side != 0 && now != side) ++h.crossings;
    side = now;
  }
  h.left = std::sqrt(h.left / frames);
  h.right = std::sqrt(h.right / frames);
  return h;
}

std::shared_ptr<AudioClip> tone440(double seconds) {
  return AudioClip::fromSamples("tone", test::sineSamples(seconds, kRate, 1, 440.0, 0.5), 1, kRate);
}

class LoopbackWorld : public ::testing::Test {
 protected:
  // Called by each test instead of a SetUp, so that a test can pass its own settings such as
  // maxVoices. The device and the rate are always overwritten.
  void open(AudioConfig config = {}) {
    config.device = AudioDevice::OpenAlLoopback;
    config.loopbackFrequency = kRate;
    world_ = std::make_unique<AudioWorld>(config);
    // The cast gives null when the system ended up with another kind of backend, as after a
    // fallback. Tests must therefore ask opened() before they touch al_.
    al_ = dynamic_cast<OpenAlBackend*>(&world_->audio->backend());
  }
  bool opened() const { return al_ != nullptr; }

  std::unique_ptr<AudioWorld> world_;
  // Points at the backend inside world_ and does not own it, so it is only good while that world
  // lives.
  OpenAlBackend* al_ = nullptr;
};

TEST_F(LoopbackWorld, AClipPlaysThroughOpenAlAtTheVolumeAndPitchTheGameSets) {
  open();
  if (!opened()) GTEST_SKIP() << "OpenAL cannot open a loopback device here";
  AudioWorld& w = *world_;
  EXPECT_EQ(w.audio->backendName(), "OpenAL loopback");
  EXPECT_LT(listen(*al_, 4800).left, kSilence) << "silence before anything plays";

  AudioSource* s = w.source("Music", tone440(1.0));
  s->loop = true;
  s->play();
  EXPECT_EQ(al_->playingSourceCount(), 1);
  // No step is needed after play(): a voice reaches the device at once, and only later changes
  // wait for the tick.
  Heard full = listen(*al_, 4800);
  EXPECT_GT(full.left, 2000.0);
  EXPECT_NEAR(full.right / full.left, 1.0, 0.05) << "a 2D sound is centred";
  EXPECT_NEAR(full.crossings, 88, 3) << "440 Hz for 0.1 s";

  s->volume = 0.25f;
  s->pitch = 2.0f;
  w.step();
  // This result is thrown away on purpose. Measuring during the glide would mix the old and new
  // volume and spoil the ratio of 0.25 below.
  listen(*al_, 4800);  // OpenAL glides to new gains
  Heard changed = listen(*al_, 4800);
  EXPECT_NEAR(changed.left / full.left, 0.25, 0.03);
  // 880 Hz for 0.1 s is 88 periods, each with two swings through zero.
  EXPECT_NEAR(changed.crossings, 176, 4) << "an octave up";

  AudioListener::volume = 0.0f;
  w.step();
  listen(*al_, 4800);
  EXPECT_LT(listen(*al_, 4800).left, kSilence) << "the master volume silences everything";
  AudioListener::volume = 1.0f;

  s->stop();
  EXPECT_EQ(al_->playingSourceCount(), 0);
  listen(*al_, 4800);
  EXPECT_LT(listen(*al_, 4800).left, kSilence);
}

TEST_F(LoopbackWorld, A3DSoundIsHeardOnTheSideItIsOn) {
  open();
  if (!opened()) GTEST_SKIP() << "OpenAL cannot open a loopback device here";
  AudioWorld& w = *world_;
  GameObject* camera = w.engine.createGameObject("Camera");
  camera->addComponent<AudioListener>();
  AudioSource* s = w.source("Enemy", tone440(1.0));
  s->loop = true;
  s->spatialBlend = 1.0f;
  s->maxDistance = 100.0f;
  // Straight to the right of a listener at the origin facing +Z, so the right ear should be
  // clearly louder.
  s->transform().setPosition({3, 0, 0});
  s->play();
  listen(*al_, 2400);
  Heard right = listen(*al_, 4800);
  EXPECT_GT(right.right, 2.0 * right.left);

  camera->transform().setEulerAngles({0, 180, 0});  // the player turns around
  // Carries the camera's new rotation to the voice. The source has not moved, but is now on the
  // listener's left, so the louder ear must change sides.
  w.step();
  listen(*al_, 4800);
  Heard turned = listen(*al_, 4800);
  EXPECT_GT(turned.left, 2.0 * turned.right);
}

TEST(OpenAlBackend, SoundsAheadOfTheListenerAreAheadForOpenAl) {
  std::string why;
  // Uses the backend alone, without an engine or audio system, so the direction handed over is
  // exactly the one in the table.
  auto al = OpenAlBackend::openLoopback(kRate, 8, &why);
  if (!al) GTEST_SKIP() << why;
  auto clip = tone440(1.0);
  struct Case {
    const char* what;
    Vector3 direction;
    float spatialBlend;
    Vector3 alPosition;
  };
  // OpenAL's listener looks down -Z with +X to its right and +Y up.
  const Case cases[] = {
      {"ahead", {0, 0, 1}, 1.0f, {0, 0, -1}},
      {"behind", {0, 0, -1}, 1.0f, {0, 0, 1}},
      {"right", {1, 0, 0}, 1.0f, {1, 0, 0}},
      {"above", {0, 1, 0}, 1.0f, {0, 1, 0}},
      {"2D sounds sit at the listener", {1, 0, 0}, 0.0f, {0, 0, 0}},
  };
  uint64_t id = 1;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The game has +Z ahead and OpenAL has -Z ahead, so only the Z component changes sign, while
    // right and up stay as they are. With a spatial blend of 0 the direction is ignored.
    VoiceParams p{.direction = c.direction, .spatialBlend = c.spatialBlend};
    al->start(VoiceInfo{.id = id, .clip = clip}, p, 0.0);
    Vector3 at;
    ASSERT_TRUE(al->sourcePosition(id, &at));
    EXPECT_NEAR(at.x, c.alPosition.x, 1e-6f);
    EXPECT_NEAR(at.y, c.alPosition.y, 1e-6f);
    EXPECT_NEAR(at.z, c.alPosition.z, 1e-6f);
    // Stops the current voice and then moves on to an unused id, so no case can read the position
    // of an earlier voice.
    al->stop(id++);
  }
}

TEST_F(LoopbackWorld, WhenEverySourceIsBusyTheOldestOneShotMakesRoom) {
  open(AudioConfig{.maxVoices = 4});
  if (!opened()) GTEST_SKIP() << "OpenAL cannot open a loopback device here";
  AudioWorld& w = *world_;
  LogCapture log;
  AudioSource* music = w.source("Music", tone440(2.0));
  music->loop = true;
  music->play();  // voice 1
  AudioSource* gun = w.source("Rifle");
  // Seven voices now compete for four sources. Voices 5, 6 and 7 each push out the oldest
  // one-shot, which removes 2, 3 and 4. The music is older than all of them but is spared, because
  // it is not a one-shot.
  for (int i = 0; i < 6; ++i) gun->playOneShot(tone440(1.0));  // voices 2..7
  w.step();

  EXPECT_EQ(al_->playingSourceCount(), 4);
  // Three voices were cut, yet the warning appears once.
  EXPECT_EQ(log.countContaining("More than 4 sounds at once"), 1);
  Vector3 unused;
  // sourcePosition() returns false for a voice that no longer has a source, which is how the test
  // sees who was cut.
  EXPECT_TRUE(al_->sourcePosition(1, &unused)) << "the music keeps playing";
  for (uint64_t id : {2, 3, 4}) EXPECT_FALSE(al_->sourcePosition(id, &unused)) << "voice " << id;
  for (uint64_t id : {5, 6, 7}) EXPECT_TRUE(al_->sourcePosition(id, &unused)) << "voice " << id;
  EXPECT_TRUE(gun->isPlaying()) << "the game's own timing is not changed by the cut";
}

TEST_F(LoopbackWorld, VoicesOfOneClipShareABufferThatGoesWithTheClip) {
  open();
  if (!opened()) GTEST_SKIP() << "OpenAL cannot open a loopback device here";
  AudioWorld& w = *world_;
  auto step = tone440(0.25);
  w.source("Left")->playOneShot(step);
  w.source("Right")->playOneShot(step);
  // This clip is held by nothing in the test after the call, unlike the one in step, so its buffer
  // can go as soon as its voice ends.
  w.source("Other")->playOneShot(tone440(0.25));
  // Three voices, but two of them play the same clip and share one buffer.
  EXPECT_EQ(al_->bufferCount(), 2);

  w.step(17);  // every voice has ended
  EXPECT_EQ(al_->playingSourceCount(), 0);
  EXPECT_EQ(al_->bufferCount(), 1) << "the clip nobody holds is gone";
  step.reset();
  // Releasing the last pointer is not enough by itself; the buffer is expected to be gone after
  // the next tick.
  w.step();
  EXPECT_EQ(al_->bufferCount(), 0);
}

TEST(OpenAlBackend, TheNullOutputDriverStandsInForASoundCard) {
  {
    AudioWorld w(AudioConfig{.device = AudioDevice::OpenAl});
    if (w.audio->fellBack()) GTEST_SKIP() << "OpenAL's null output driver is not available";
    auto* al = dynamic_cast<OpenAlBackend*>(&w.audio->backend());
    ASSERT_NE(al, nullptr);
    EXPECT_EQ(w.audio->backendName(), "OpenAL");
    // Counts open devices in the whole process. The inner scope destroys the world at its end, so
    // the check after it proves that the device is closed together with its owner.
    EXPECT_EQ(OpenAlBackend::openDeviceCount(), 1);

    AudioSource* s = w.source("Gun");
    s->playOneShot(tone440(0.25));
    EXPECT_EQ(al->playingSourceCount(), 1);
    // Sixteen ticks of 1/64 s make up the clip's 0.25 s.
    w.step(16);
    EXPECT_EQ(al->playingSourceCount(), 0);
  }
  EXPECT_EQ(OpenAlBackend::openDeviceCount(), 0);
}

}  // namespace
}  // namespace engine
