/*
 * Feeds synthetic tones with known faults to measureSound and findProblem, and checks both the
 * verdict and the numbers behind it. The first test covers the verdicts for one-shots and loops,
 * the second the measured length, levels and seam.
 */
#include "tools/sound_synth/sound_check.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace engine::sound_synth {
namespace {

// `cycles` counts over the whole signal, not per second: tone(100, 2.0, ...) is 50 Hz. A whole
// number joins its own start, while 220.25 stops a quarter cycle on, near the peak, and would jump
// back to 0.
Signal tone(double cycles, double seconds, double amplitude) {
  Signal s(static_cast<size_t>(samplesFor(seconds)));
  for (size_t i = 0; i < s.size(); ++i) {
    s[i] = static_cast<float>(amplitude * std::sin(kTwoPi * cycles * static_cast<double>(i) / s.size()));
  }
  return s;
}

TEST(SoundCheck, JudgesEachKindOfBrokenSound) {
  Signal clipped = tone(200, 1.0, 1.5);
  // Cutting 1.5 down to 1 flattens every crest: over half of the samples end up at full scale.
  for (float& v : clipped) v = std::fmax(-1.0f, std::fmin(1.0f, v));
  Signal loopWithStep = tone(200, 1.0, 0.5);
  // Lifting the second half leaves the end near 0.3 while the start is 0, a step at the seam
  // despite the whole number of cycles.
  for (size_t i = loopWithStep.size() / 2; i < loopWithStep.size(); ++i) loopWithStep[i] += 0.3f;
  Signal oneClipInAMillion = tone(200, 1.0, 0.5);
  oneClipInAMillion[100] = 1.0f;

  struct Case {
    const char* what;
    Signal sound;
    bool loops;
    const char* problem;  // fragment of the expected problem; empty when it must pass
  };
  // The last row is not silent, only 100 samples long, so "empty" is a verdict on length.
  const Case cases[] = {
      {"a clean one-shot", tone(220.5, 1.0, 0.9), false, ""},
      {"a clean loop", tone(220, 1.0, 0.9), true, ""},
      {"a single full-scale sample", oneClipInAMillion, false, ""},
      {"digital silence", Signal(44100, 0.0f), false, "silent"},
      {"a whisper at -60 dBFS", tone(220, 1.0, 0.001), false, "silent"},
      {"a hard-clipped tone", clipped, false, "clipped"},
      {"a loop ending a quarter cycle out", tone(220.25, 1.0, 0.9), true, "seam"},
      {"a loop that ends offset from where it starts", loopWithStep, true, "seam"},
      {"the same ending in a one-shot", tone(220.25, 1.0, 0.9), false, ""},
      {"nothing at all", Signal(100, 0.2f), false, "empty"},
  };
  for (const Case& c : cases) {
    const std::string problem = findProblem(measureSound(c.sound, kSampleRate), c.loops);
    // An empty fragment is found in any string, so the search below would let a clean row pass
    // whatever problem was reported.
    if (std::string(c.problem).empty()) {
      EXPECT_EQ(problem, "") << c.what;
    } else {
      EXPECT_NE(problem.find(c.problem), std::string::npos) << c.what << ": got '" << problem << "'";
    }
  }
}

TEST(SoundCheck, MeasuresLengthLevelsAndTheSeam) {
  Signal s = tone(100, 2.0, 0.5);
  // The first sample is 0, so this last one sets the seam step to exactly 0.25 and hardly moves
  // the RMS.
  s.back() = 0.25f;
  const SoundStats stats = measureSound(s, kSampleRate);
  EXPECT_DOUBLE_EQ(stats.seconds, 2.0);
  // 20·log10(0.5) is -6.02 dB.
  EXPECT_NEAR(stats.peakDb, -6.02, 0.01);
  EXPECT_NEAR(stats.rmsDb, -9.03, 0.01);  // a sine's RMS sits 3 dB under its peak
  EXPECT_EQ(stats.fullScaleSamples, 0);
  EXPECT_NEAR(stats.seamStep, 0.25, 1e-6);
  // Half the sample rate: the same samples last twice as long.
  EXPECT_DOUBLE_EQ(measureSound(s, kSampleRate / 2).seconds, 4.0);
}

}  // namespace
}  // namespace engine::sound_synth
