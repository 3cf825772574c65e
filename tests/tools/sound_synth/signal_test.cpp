#include "tools/sound_synth/signal.h"

#include <gtest/gtest.h>

#include <cmath>

#include "tools/sound_synth/effects.h"
#include "tools/sound_synth/sound_check.h"
#include "tools/sound_synth/synth_random.h"

namespace engine::sound_synth {
namespace {

Signal sine(double hz, double seconds, double amplitude, int sampleRate = kSampleRate) {
  Signal s(static_cast<size_t>(std::lround(seconds * sampleRate)));
  for (size_t i = 0; i < s.size(); ++i) {
    s[i] = static_cast<float>(amplitude * std::sin(kTwoPi * hz * static_cast<double>(i) / sampleRate));
  }
  return s;
}

bool seamless(const Signal& loop, int sampleRate) {
  return findProblem(measureSound(loop, sampleRate), /*loops=*/true).empty();
}

TEST(ProcessAsLoop, ReverbAndFiltersOverALoopLeaveNoSeam) {
  // Noise bursts, the last one right at the end, through a stateful filter and a long reverb:
  // the tail of the end must already be ringing at the start.
  SynthRandom random(7);
  Signal period = silence(2.0);
  for (double at : {0.3, 1.1, 1.97}) {
    Signal burst = silence(0.02);
    for (float& v : burst) v = random.bipolar();
    mixIntoWrapped(period, burst, at);
  }
  const Signal loop = processAsLoop(period, [](Signal& s) {
    applyLowpass(s, 2000.0);
    applyReverb(s, {.roomSize = 0.9, .wet = 0.5});
  });
  ASSERT_EQ(loop.size(), period.size());
  EXPECT_GT(std::fabs(loop[10]), 1e-4f) << "the reverb tail of the last burst should wrap round";
  EXPECT_TRUE(seamless(loop, kSampleRate));
}

TEST(LoopHz, DronesAtLoopPitchesJoinTheirOwnStart) {
  for (double hz : {36.71, 58.27, 440.0, 1396.9}) {
    const double period = 17.0;
    const Signal drone = sine(loopHz(hz, period), period, 0.5);
    EXPECT_NEAR(loopHz(hz, period), hz, 0.5 / period) << hz;
    EXPECT_TRUE(seamless(drone, kSampleRate)) << hz;
  }
}

TEST(HalveSampleRate, KeepsTheMusicBandAndRemovesWhatWouldFoldBack) {
  struct Case {
    double hz;
    double minGainDb;
    double maxGainDb;
  };
  const Case cases[] = {
      {100.0, -0.1, 0.1},    // drones pass untouched
      {5000.0, -0.2, 0.1},   // so do bells
      {15000.0, -200, -40},  // would fold back to 7 kHz: must be gone
      {20000.0, -200, -60},
  };
  for (const Case& c : cases) {
    const Signal in = sine(c.hz, 0.5, 0.5);
    const Signal out = halveSampleRate(in, /*loops=*/false);
    ASSERT_EQ(out.size(), in.size() / 2);
    // Measure away from the edges, where the filter has a full window.
    const Signal middle(out.begin() + 1000, out.end() - 1000);
    const double gainDb = 20.0 * std::log10(rmsOf(middle) / rmsOf(in) + 1e-12);
    EXPECT_GE(gainDb, c.minGainDb) << c.hz << " Hz";
    EXPECT_LE(gainDb, c.maxGainDb) << c.hz << " Hz";
  }
}

TEST(HalveSampleRate, KeepsALoopSeamless) {
  // A bright saw-like loop: plenty of content right up to the filter's edge at the seam.
  const double period = 2.0;
  Signal loop = sine(loopHz(220.0, period), period, 0.4);
  const Signal overtone = sine(loopHz(8800.0, period), period, 0.3);
  for (size_t i = 0; i < loop.size(); ++i) loop[i] += overtone[i];
  EXPECT_TRUE(seamless(halveSampleRate(loop, /*loops=*/true), kSampleRate / 2));
}

TEST(MixIntoWrapped, SoundPastTheEndContinuesAtTheStart) {
  Signal target = silence(1.0);
  const Signal tone(static_cast<size_t>(samplesFor(0.5)), 1.0f);
  mixIntoWrapped(target, tone, 0.75, 0.5f);
  EXPECT_FLOAT_EQ(target[static_cast<size_t>(samplesFor(0.8))], 0.5f);
  EXPECT_FLOAT_EQ(target[static_cast<size_t>(samplesFor(0.2))], 0.5f);
  EXPECT_FLOAT_EQ(target[static_cast<size_t>(samplesFor(0.5))], 0.0f);
  EXPECT_EQ(target.size(), static_cast<size_t>(samplesFor(1.0)));
}

}  // namespace
}  // namespace engine::sound_synth
