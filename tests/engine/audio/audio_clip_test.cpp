// AudioClip: decoding the sound files the game ships (WAV, OGG) to 16-bit PCM, refusing broken
// ones with a clear message, and sharing one decoded clip through the AssetDatabase.
#include "audio_test_support.h"

#include "engine/core/log.h"
#include "engine/io/asset_database.h"

#include <gtest/gtest.h>

#include <fstream>

namespace engine {
namespace {

using test::TempFolder;
using test::writeSoundFile;

// Samples that 16-bit PCM holds exactly (multiples of 1/32768), interleaved.
std::vector<float> exactRamp(int frames, int channels) {
  std::vector<float> out(static_cast<size_t>(frames) * channels);
  // Stepping by 37 and wrapping at 20001 gives whole numbers from -10000 to 10000 before the
  // division. Sample 0 is -10000, sample 1 is -9963, and sample 541 wraps round to -9984.
  // Neighbouring samples always differ, so a lost, repeated or swapped channel shows up in a
  // sample-by-sample comparison.
  for (size_t i = 0; i < out.size(); ++i)
    out[i] = static_cast<float>((static_cast<int>(i * 37) % 20001) - 10000) / 32768.0f;
  return out;
}

// Uses the same scale as exactRamp, so 16384 becomes 0.5 and -32768 becomes exactly -1.0, which
// keeps the result in the range writeSoundFile takes.
std::vector<float> toFloat(const std::vector<int16_t>& s) {
  std::vector<float> f(s.size());
  for (size_t i = 0; i < s.size(); ++i) f[i] = s[i] / 32768.0f;
  return f;
}

TEST(AudioClip, DecodesTheFormatsTheGameShipsTo16BitPcm) {
  struct Case {
    const char* file;
    int format;
    int channels;
    int frequency;
    bool exact;  // lossless: every sample comes back as written
  };
  const Case cases[] = {
      {"step_mono.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 1, 22050, true},
      {"shot_stereo.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 2, 44100, true},
      {"drone_float.wav", SF_FORMAT_WAV | SF_FORMAT_FLOAT, 1, 48000, true},
      {"hiss_24bit.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_24, 2, 48000, true},
      {"music.ogg", SF_FORMAT_OGG | SF_FORMAT_VORBIS, 2, 44100, false},
  };
  TempFolder dir;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    // Integer division drops the remainder: 22050 / 4 is 5512 frames, slightly less than a quarter
    // second. The exact cases therefore compare the length with frames / frequency and not with
    // 0.25.
    const int frames = c.frequency / 4;
    std::vector<float> written = exactRamp(frames, c.channels);
    // Vorbis does not give back the samples it was fed, so this case writes a plain 440 Hz tone,
    // whose length and peak can be checked within a tolerance.
    if (!c.exact) written = toFloat(test::sineSamples(0.25, c.frequency, c.channels, 440.0, 0.5));
    ASSERT_TRUE(writeSoundFile(dir.path() / c.file, c.format, c.channels, c.frequency, written));

    auto clip = AudioClip::loadFile(dir.path() / c.file);
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->channels(), c.channels);
    EXPECT_EQ(clip->frequency(), c.frequency);
    EXPECT_EQ(clip->name(), std::filesystem::path(c.file).stem().string());
    // samples() counts frames while data() holds one value per channel, so 11025 stereo frames
    // need 22050 values. Together with the frame count check below, this has to be an ASSERT: the
    // comparison loop indexes data() by the size of what was written.
    ASSERT_EQ(clip->data().size(), static_cast<size_t>(clip->samples()) * c.channels);
    if (c.exact) {
      ASSERT_EQ(clip->samples(), frames);
      EXPECT_FLOAT_EQ(clip->length(), static_cast<float>(frames) / c.frequency);
      // Multiplying by 32768 undoes the division in exactRamp without rounding, because it is a
      // power of two, so the comparison can demand equality.
      for (size_t i = 0; i < written.size(); ++i)
        ASSERT_EQ(clip->data()[i], static_cast<int16_t>(written[i] * 32768.0f)) << "sample " << i;
    } else {
      EXPECT_NEAR(clip->length(), 0.25f, 0.01f);
      int peak = 0;
      for (int16_t v : clip->data()) peak = std::max(peak, std::abs(static_cast<int>(v)));
      EXPECT_NEAR(peak, 16384, 1000) << "a half-scale tone stays half-scale";
    }
  }
}

TEST(AudioClip, SurroundFilesAreMixedDownToStereo) {
  TempFolder dir;
  // One frame pattern repeated: channels 0, 2, 4 go left, 1, 3, 5 go right.
  const float frame[6] = {0.5f, -0.25f, 0.25f, -0.25f, 0.0f, -0.25f};
  std::vector<float> samples;
  // 600 floats at six channels make 100 frames, and the mix must keep that count while the
  // channels drop to two. The left inputs differ on purpose: adding them without averaging would
  // give 0.75 × 32768 = 24576 instead of 8192.
  for (int f = 0; f < 100; ++f) samples.insert(samples.end(), frame, frame + 6);
  ASSERT_TRUE(
      writeSoundFile(dir.path() / "surround.wav", SF_FORMAT_WAV | SF_FORMAT_FLOAT, 6, 48000, samples));

  auto clip = AudioClip::loadFile(dir.path() / "surround.wav");
  ASSERT_NE(clip, nullptr);
  EXPECT_EQ(clip->channels(), 2);
  EXPECT_EQ(clip->samples(), 100);
  EXPECT_EQ(clip->data()[0], 8192);   // (0.5 + 0.25 + 0) / 3 × 32768
  EXPECT_EQ(clip->data()[1], -8192);  // -0.25 × 32768
}

TEST(AudioClip, ABrokenFileLogsAnErrorNamingItAndLoadsNothing) {
  TempFolder dir;
  { std::ofstream(dir.path() / "noise.wav") << "this is not a sound file"; }
  // With no samples libsndfile still writes a proper WAV header, so this file opens but holds zero
  // frames. It covers a different failure from the text in noise.wav, and missing.wav is never
  // created at all.
  ASSERT_TRUE(writeSoundFile(dir.path() / "empty.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 1, 8000, {}));
  for (const char* name : {"noise.wav", "empty.wav", "missing.wav"}) {
    SCOPED_TRACE(name);
    // A new capture for each file keeps the counts below at one per file instead of adding up over
    // the loop.
    LogCapture log;
    EXPECT_EQ(AudioClip::loadFile(dir.path() / name), nullptr);
    EXPECT_EQ(log.countLevel(LogLevel::Error), 1);
    EXPECT_EQ(log.countContaining(name), 1);
  }
}

TEST(AudioClip, ClipsMadeInCodeMustHaveAUsableLayout) {
  struct Case {
    const char* what;
    size_t samples;
    int channels;
    int frequency;
    bool made;
  };
  // Each refused row breaks one rule only. 900 samples divide evenly into three channels, so that
  // row fails for its channel count, while 801 samples leave one value over in stereo.
  const Case cases[] = {
      {"mono", 800, 1, 8000, true},
      {"stereo", 800, 2, 8000, true},
      {"three channels", 900, 3, 8000, false},
      {"half a stereo frame", 801, 2, 8000, false},
      {"no frequency", 800, 1, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    LogCapture log;
    auto clip = AudioClip::fromSamples("tone", std::vector<int16_t>(c.samples), c.channels, c.frequency);
    EXPECT_EQ(clip != nullptr, c.made);
    EXPECT_EQ(log.countLevel(LogLevel::Error), c.made ? 0 : 1);
    if (clip) {
      // 800 samples at 8000 Hz last 0.1 s in mono, but in stereo they are only 400 frames, or 0.05
      // s.
      EXPECT_FLOAT_EQ(clip->length(), 0.1f / c.channels);
    }
  }
}

TEST(AudioClip, TheAssetDatabaseDecodesAClipOnceAndSharesIt) {
  TempFolder dir;
  std::filesystem::create_directories(dir.path() / "audio");
  ASSERT_TRUE(writeSoundFile(dir.path() / "audio" / "footstep_ground_1.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16,
                             1, 22050, exactRamp(2205, 1)));
  auto& db = AssetDatabase::instance();
  // The database is one instance shared by the whole process, so its root is saved here and put
  // back before the assertions that follow the loads. A failing ASSERT returns from the test at
  // once and would otherwise leave later tests with a root inside a deleted folder.
  const std::filesystem::path savedRoot = db.root();
  db.setRoot(dir.path());
  registerAudioLoaders();

  auto first = db.load<AudioClip>("audio/footstep_ground_1.wav");
  auto second = db.load<AudioClip>("audio/footstep_ground_1.wav");
  db.setRoot(savedRoot);
  db.clearCache();

  ASSERT_NE(first, nullptr);
  // Compares the handles, not the contents: both loads must yield the very same clip.
  EXPECT_EQ(first, second);
  // The display name keeps the folder and extension as passed to load, while name() is only the
  // file's stem.
  EXPECT_EQ(first->displayName(), "audio/footstep_ground_1.wav");
  EXPECT_EQ(first->name(), "footstep_ground_1");
  EXPECT_FLOAT_EQ(first->length(), 0.1f);
}

}  // namespace
}  // namespace engine
