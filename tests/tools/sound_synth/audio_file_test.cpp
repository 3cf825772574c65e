/*
 * Writes a known tone to a scratch folder and reads it back, to check that length, level and
 * sample rate survive, that Ogg encoding is repeatable and that bad input is reported. Failures
 * arrive as a false result with a text in `error`, which the assertions print.
 */
#include "tools/sound_synth/audio_file.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <iterator>
#include <vector>

#include "test_folder.h"

namespace engine::sound_synth {
namespace {

// Half a second of 440 Hz at a peak of 0.7, the level the read-back test looks for.
Signal testTone() {
  Signal s(static_cast<size_t>(samplesFor(0.5)));
  for (size_t i = 0; i < s.size(); ++i) {
    s[i] = static_cast<float>(0.7 * std::sin(kTwoPi * 440.0 * static_cast<double>(i) / kSampleRate));
  }
  return s;
}

// Binary mode keeps the bytes untranslated. A file that can't be opened gives an empty vector, so
// two missing files would compare equal; the caller asserts both writes first.
std::vector<char> bytesOf(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(AudioFile, EveryFormatReadsBackWithItsLengthAndLevel) {
  TestFolder folder;
  const Signal tone = testTone();
  // The samples are stored unchanged at either rate: at half the rate the same tone lasts 1 s
  // instead of 0.5 s, and the sample count still has to match.
  for (const int rate : {kSampleRate, kSampleRate / 2}) {
    for (const AudioFormat format : {AudioFormat::Wav16, AudioFormat::OggVorbis}) {
      const auto path = folder.path() / (std::to_string(rate) + extensionOf(format));
      std::string error;
      ASSERT_TRUE(writeAudioFile(path, tone, rate, format, 0.4, &error)) << error;
      const auto audio = readAudioFile(path, &error);
      ASSERT_TRUE(audio) << error;
      EXPECT_EQ(audio->sampleRate, rate);
      EXPECT_EQ(audio->channels, 1);
      EXPECT_EQ(audio->samples.size(), tone.size()) << path;     // loops rely on exact lengths
      EXPECT_NEAR(peakOf(audio->samples), 0.7f, 0.05f) << path;  // lossy: within half a dB
    }
  }
}

TEST(AudioFile, OggFilesComeOutByteIdenticalEveryTime) {
  TestFolder folder;
  std::string error;
  ASSERT_TRUE(
      writeAudioFile(folder.path() / "a.ogg", testTone(), kSampleRate, AudioFormat::OggVorbis, 0.4, &error))
      << error;
  ASSERT_TRUE(
      writeAudioFile(folder.path() / "b.ogg", testTone(), kSampleRate, AudioFormat::OggVorbis, 0.4, &error))
      << error;
  EXPECT_EQ(bytesOf(folder.path() / "a.ogg"), bytesOf(folder.path() / "b.ogg"));
  // Still a valid stream after the serial was rewritten: the page checksums were fixed.
  EXPECT_TRUE(readAudioFile(folder.path() / "a.ogg", &error)) << error;
}

TEST(AudioFile, ABrokenFileIsReportedNotRead) {
  TestFolder folder;
  const auto path = folder.path() / "broken.wav";
  // The temporary stream closes at the end of this statement, so the text is on disk before it is
  // read. It starts with the RIFF letters, so looking at those alone would not reject it.
  std::ofstream(path) << "RIFF but not really a wave file";
  std::string error;
  EXPECT_FALSE(readAudioFile(path, &error));
  EXPECT_NE(error, "");
  // `error` still holds the earlier text here, so only the return value is checked.
  EXPECT_FALSE(readAudioFile(folder.path() / "absent.wav", &error));
  EXPECT_FALSE(pinOggSerial(path, 1, &error));
}

}  // namespace
}  // namespace engine::sound_synth
