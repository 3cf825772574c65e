// The level's own machinery and the interface: heavy doors and gates, stone walls that grind
// down into the floor and back, the final countdown's tense loop, and the button click.
#include <cmath>

#include "tools/sound_synth/effects.h"
#include "tools/sound_synth/filters.h"
#include "tools/sound_synth/oscillator.h"
#include "tools/sound_synth/sound_recipes.h"
#include "tools/sound_synth/voices.h"

namespace engine::sound_synth {

namespace {

// Slow, random ups and downs in [1 - depth, 1 + depth]: the unevenness of a heavy thing moving.
Signal roughness(SynthRandom& random, size_t length, double rateHz, double depth) {
  Signal out(length, 0.0f);
  OnePole smooth1, smooth2;
  smooth1.setCutoff(rateHz);
  smooth2.setCutoff(rateHz);
  for (float& v : out) {
    const double n = smooth2.lowpass(smooth1.lowpass(random.bipolar())) * 6.0;
    v = static_cast<float>(1.0 + depth * std::clamp(n, -1.0, 1.0));
  }
  return out;
}

}  // namespace

Signal doorMove() {
  // A heavy door swinging open: the hinge creaks, the slab drags, a latch-stop clunk ends it.
  SynthRandom random(3000);
  const double length = 3.6;
  Signal s = silence(length);
  mixInto(s,
          creak(random,
                {.length = 2.9,
                 .pulseRate = {{0.0, 25.0}, {0.5, 85.0}, {1.2, 60.0}, {1.9, 110.0}, {2.5, 45.0}, {2.9, 20.0}},
                 .amplitude = {{0.0, 0.0}, {0.3, 1.0}, {2.3, 0.8}, {2.9, 0.0}},
                 .resonancesHz = {380.0, 910.0, 1900.0, 3100.0},
                 .q = 25.0,
                 .jitter = 0.35}),
          0.05, 0.9f);
  Signal drag = bandNoise(random, {.length = 3.0,
                                   .amplitude = {{0.0, 0.0}, {0.4, 1.0}, {2.6, 0.9}, {3.0, 0.0}},
                                   .highpassHz = {{0.0, 30.0}},
                                   .lowpassHz = {{0.0, 260.0}},
                                   .brown = true});
  const Signal uneven = roughness(random, drag.size(), 6.0, 0.5);
  for (size_t i = 0; i < drag.size(); ++i) drag[i] *= uneven[i];
  mixInto(s, drag, 0.0, 1.2f);
  // The stop: a deep knock and the iron ringing briefly.
  const double stopAt = 3.0;
  mixInto(s,
          thump({.length = 0.4,
                 .startHz = 120,
                 .endHz = 55,
                 .sweepTime = 0.015,
                 .decayTime = 0.09,
                 .attack = 0.002,
                 .drive = 2.0}),
          stopAt, 1.0f);
  mixInto(s,
          modalImpact(random, {{310, 0.2, 0.4}, {742, 0.14, 0.3}, {1320, 0.09, 0.2}, {2210, 0.05, 0.12}}, 0.5,
                      0.4),
          stopAt, 0.6f);
  saturate(s, 1.3);
  applyReverb(s, {.roomSize = 0.72, .damping = 0.55, .wet = 0.25, .preDelay = 0.02, .scale = 1.2});
  removeDcOffset(s);
  fadeIn(s, 0.01);
  fadeOut(s, 0.2);
  return s;
}

Signal wallMove() {
  // A stone wall sliding in its groove: grinding grit, a rumble through the floor, and a heavy
  // thud as it comes to rest.
  SynthRandom random(3100);
  const double length = 4.2;
  const double moveLength = 3.4;
  Signal s = silence(length);
  // Release: the block shifts with a knock before it starts to move.
  mixInto(s,
          thump({.length = 0.4,
                 .startHz = 90,
                 .endHz = 45,
                 .sweepTime = 0.02,
                 .decayTime = 0.08,
                 .attack = 0.003,
                 .drive = 1.5}),
          0.0, 0.7f);
  const Envelope moving{{0.0, 0.0}, {0.35, 1.0}, {moveLength - 0.4, 0.9}, {moveLength, 0.0}};
  // Stone on stone: coarse, slow grains in the low mids, not a bright hiss.
  Signal grind = crackle(random, {.length = moveLength,
                                  .density = {{0.0, 2200.0}},
                                  .amplitude = moving,
                                  .lowHz = 140,
                                  .highHz = 1300,
                                  .grainDecay = 0.004});
  applyLowpass(grind, 1800.0);
  Signal scrape = bandNoise(random, {.length = moveLength,
                                     .amplitude = moving,
                                     .highpassHz = {{0.0, 220.0}},
                                     .lowpassHz = {{0.0, 950.0}},
                                     .resonance = 1.6});
  Signal rumble = bandNoise(random, {.length = moveLength,
                                     .amplitude = moving,
                                     .highpassHz = {{0.0, 22.0}},
                                     .lowpassHz = {{0.0, 170.0}},
                                     .brown = true});
  const Signal uneven = roughness(random, grind.size(), 9.0, 0.7);
  const Signal unevenSlow = roughness(random, grind.size(), 2.5, 0.35);
  for (size_t i = 0; i < grind.size(); ++i) {
    grind[i] *= uneven[i] * unevenSlow[i];
    scrape[i] *= uneven[i] * unevenSlow[i];
    rumble[i] *= unevenSlow[i];
  }
  mixInto(s, grind, 0.05, 1.0f);
  mixInto(s, scrape, 0.05, 0.5f);
  mixInto(s, rumble, 0.05, 1.8f);
  // Settled: the heavy thud and a little falling dust.
  const double restAt = moveLength + 0.02;
  mixInto(s,
          thump({.length = 0.8,
                 .startHz = 70,
                 .endHz = 32,
                 .sweepTime = 0.03,
                 .decayTime = 0.2,
                 .attack = 0.002,
                 .drive = 2.2}),
          restAt, 1.2f);
  mixInto(s,
          crackle(random, {.length = 0.5,
                           .density = {{0.0, 1500.0}, {0.5, 0.0}},
                           .lowHz = 600,
                           .highHz = 3000,
                           .grainDecay = 0.002}),
          restAt, 0.25f);
  saturate(s, 1.4);
  applyLowpass(s, 3200.0);
  applyReverb(s, {.roomSize = 0.76, .damping = 0.6, .wet = 0.28, .preDelay = 0.02, .scale = 1.3});
  removeDcOffset(s);
  fadeIn(s, 0.005);
  fadeOut(s, 0.3);
  return s;
}

Signal finalCountdown() {
  // Seventeen seconds, one tick per second, so it can run under the last seventeen seconds of
  // the level timer, and it loops if it must. Clock ticks, a racing heartbeat, a low dissonant
  // cluster whose filter breathes twice per loop, and a pulsing ostinato on A.
  SynthRandom random(3200);
  const double period = 17.0;
  Signal loop = silence(period);
  for (int second = 0; second < 17; ++second) {
    const double t = second;
    mixIntoWrapped(
        loop, modalImpact(random, {{3200, 0.012, 0.5}, {5100, 0.008, 0.35}, {1700, 0.02, 0.25}}, 0.06, 0.7),
        t, 0.35f);
    mixIntoWrapped(
        loop, modalImpact(random, {{2400, 0.012, 0.5}, {3800, 0.008, 0.35}, {1300, 0.02, 0.25}}, 0.06, 0.5),
        t + 0.5, 0.22f);
    mixIntoWrapped(loop,
                   thump({.length = 0.3,
                          .startHz = 70,
                          .endHz = 42,
                          .sweepTime = 0.02,
                          .decayTime = 0.07,
                          .attack = 0.004,
                          .drive = 1.2}),
                   t, 0.8f);
    mixIntoWrapped(loop,
                   thump({.length = 0.3,
                          .startHz = 62,
                          .endHz = 38,
                          .sweepTime = 0.02,
                          .decayTime = 0.09,
                          .attack = 0.004,
                          .drive = 1.2}),
                   t + 0.22, 0.55f);
  }
  // Ostinato: eighth-length pluck pattern, one bar per second.
  const double notes[8] = {110.0, 110.0, 220.0, 110.0, 116.54, 110.0, 220.0, 116.54};
  for (int step = 0; step < 136; ++step) {
    const double hz = notes[step % 8];
    Signal pluck = silence(0.2);
    Oscillator osc;
    StateVariableFilter tone;
    for (size_t i = 0; i < pluck.size(); ++i) {
      const double t = timeOf(static_cast<int>(i));
      if ((i & 7u) == 0) tone.set(350.0 + 2200.0 * std::exp(-t / 0.03), 1.5);
      pluck[i] = static_cast<float>(tone.lowpass(osc.square(hz, 0.3)) * std::exp(-t / 0.06));
    }
    const float accent = (step % 4 == 0) ? 0.3f : 0.18f;
    mixIntoWrapped(loop, pluck, step * 0.125, accent);
  }
  // Drone cluster A1, B-flat 1, E2, with a high E/F tremolo above it.
  Signal drone = silence(period);
  const double droneHz[3] = {loopHz(55.0, period), loopHz(58.27, period), loopHz(82.41, period)};
  const double highHz[2] = {loopHz(659.25, period), loopHz(698.46, period)};
  Oscillator low[3], high[2], tremolo;
  for (size_t i = 0; i < drone.size(); ++i) {
    double v = 0.0;
    for (int k = 0; k < 3; ++k) v += low[k].saw(droneHz[k]) * 0.3;
    const double trem = 0.5 + 0.5 * tremolo.sine(8.0);
    for (int k = 0; k < 2; ++k) v += high[k].saw(highHz[k]) * 0.035 * trem;
    drone[i] = static_cast<float>(v);
  }
  const size_t n = loop.size();
  return processAsLoop(loop, [&drone, n](Signal& s) {
    StateVariableFilter sweep;
    for (size_t i = 0; i < s.size(); ++i) {
      const double t = timeOf(static_cast<int>(i % n));
      if ((i & 7u) == 0) {
        sweep.set(280.0 + 420.0 * (0.5 - 0.5 * std::cos(kTwoPi * 2.0 * t / 17.0)), 1.2);
      }
      s[i] += sweep.lowpass(drone[i % n]);
    }
    applyReverb(s, {.roomSize = 0.7, .damping = 0.5, .wet = 0.2, .preDelay = 0.015});
    removeDcOffset(s);
  });
}

Signal uiClick() {
  SynthRandom random(3300);
  Signal s = silence(0.09);
  mixInto(
      s,
      bandNoise(random,
                {.length = 0.006, .amplitude = {{0.0, 1.0}, {0.004, 0.0}}, .highpassHz = {{0.0, 3000.0}}}),
      0.0, 0.5f);
  Oscillator blip, body;
  for (size_t i = 0; i < s.size(); ++i) {
    const double t = timeOf(static_cast<int>(i));
    s[i] += static_cast<float>(blip.sine(2200.0) * std::exp(-t / 0.008) * 0.6 +
                               body.sine(1100.0) * std::exp(-t / 0.012) * 0.4);
  }
  fadeOut(s, 0.02);
  return s;
}

}  // namespace engine::sound_synth
