// Music loops: slow, low and dark so they sit under the effects at the game's low default music
// volume. Each loop is built as one exact period: chords and bell strokes are events wrapped
// around the loop's end, drones use pitches with a whole number of cycles per loop, noise
// layers repeat with the period, and every filter and the reverb run as a loop
// (processAsLoop), so the end flows into the start without a seam.
//  - menu: A minor chords (Am9, Fmaj7, Dm9, Esus4-E) with a sparse, echoing bell melody.
//  - level 1: a D drone with a creeping minor second, wind and distant metal clanks.
//  - level 2: an E drone against its tritone, a slow pulse like a heartbeat in the walls,
//    glassy beating highs.
//  - level 3: C-sharp minor chord swells with deep bells and scraping metal.
#include <cmath>
#include <vector>

#include "tools/sound_synth/effects.h"
#include "tools/sound_synth/filters.h"
#include "tools/sound_synth/oscillator.h"
#include "tools/sound_synth/sound_recipes.h"
#include "tools/sound_synth/voices.h"

namespace engine::sound_synth {

namespace {

// A sustained chord of detuned saws under a soft low-pass, swelling in and out.
Signal padChord(SynthRandom& random, const std::vector<double>& notesHz, double length, double attack,
                double release, double cutoffHz) {
  Signal out = silence(length);
  for (double hz : notesHz) {
    Oscillator saws[3] = {Oscillator(random.uniform()), Oscillator(random.uniform()),
                          Oscillator(random.uniform())};
    const double detune[3] = {1.0, 1.0 + random.range(0.003f, 0.005f), 1.0 - random.range(0.003f, 0.005f)};
    StateVariableFilter tone;
    for (size_t i = 0; i < out.size(); ++i) {
      const double t = timeOf(static_cast<int>(i));
      if ((i & 15u) == 0) {
        const double open = smoothRise(t, 0.0, length * 0.5) - smoothRise(t, length * 0.5, length);
        tone.set(cutoffHz * (0.6 + 0.5 * open), 0.9);
      }
      double v = 0.0;
      for (int k = 0; k < 3; ++k) v += saws[k].saw(hz * detune[k]);
      const double level = smoothRise(t, 0.0, attack) * (1.0 - smoothRise(t, length - release, length));
      out[i] += static_cast<float>(tone.lowpass(static_cast<float>(v)) * level * 0.12);
    }
  }
  return out;
}

// An FM bell: inharmonic ratio 1.41, the brightness dying faster than the tone.
Signal fmBell(double hz, double length, double decayTime, double index) {
  Signal out = silence(length);
  Oscillator carrier, modulator, partial;
  for (size_t i = 0; i < out.size(); ++i) {
    const double t = timeOf(static_cast<int>(i));
    const double mod = modulator.sine(hz * 1.41) * index * std::exp(-t / (decayTime * 0.35));
    const double v = carrier.sineWithPhaseOffset(hz, mod / kTwoPi) * std::exp(-t / decayTime) +
                     partial.sine(hz * 2.76) * 0.25 * std::exp(-t / (decayTime * 0.4));
    out[i] = static_cast<float>(v * std::min(1.0, t / 0.004));
  }
  return out;
}

// A slow low drum, heard through walls.
Signal distantBeat(double weight) {
  Signal beat = thump({.length = 0.7,
                       .startHz = 75 * weight,
                       .endHz = 42 * weight,
                       .sweepTime = 0.03,
                       .decayTime = 0.16,
                       .attack = 0.008,
                       .drive = 1.4});
  applyLowpass(beat, 400.0);
  return beat;
}

// A distant heavy metal object struck somewhere in the labyrinth.
Signal distantClank(SynthRandom& random, double pitch) {
  Signal hit = modalImpact(
      random,
      {{180 * pitch, 0.9, 0.4}, {433 * pitch, 0.6, 0.3}, {712 * pitch, 0.4, 0.2}, {1190 * pitch, 0.25, 0.12}},
      2.5, 0.2);
  applyLowpass(hit, 1800.0);
  return hit;
}

// White noise exactly one loop long, so filtered noise layers repeat with the loop.
Signal loopNoise(SynthRandom& random, const Signal& period) {
  Signal noise(period.size());
  for (float& v : noise) v = random.bipolar();
  return noise;
}

}  // namespace

Signal musicMenu() {
  SynthRandom random(4000);
  const double period = 32.0;
  Signal loop = silence(period);
  const std::vector<std::vector<double>> chords = {
      {110.00, 164.81, 246.94, 261.63},  // A minor with the ninth
      {87.31, 130.81, 164.81, 220.00},   // F major seventh
      {73.42, 110.00, 174.61, 329.63},   // D minor ninth
      {82.41, 123.47, 164.81, 220.00},   // E with the suspended fourth...
  };
  const double roots[4] = {55.0, 43.65, 36.71, 41.20};
  for (int c = 0; c < 4; ++c) {
    mixIntoWrapped(loop, padChord(random, chords[c], 10.0, 2.5, 3.5, 900.0), c * 8.0, 0.9f);
    Signal sub = silence(10.0);
    Oscillator osc;
    for (size_t i = 0; i < sub.size(); ++i) {
      const double t = timeOf(static_cast<int>(i));
      sub[i] = static_cast<float>(osc.sine(roots[c]) * smoothRise(t, 0.0, 2.0) *
                                  (1.0 - smoothRise(t, 7.0, 10.0)) * 0.35);
    }
    mixIntoWrapped(loop, sub, c * 8.0, 1.0f);
  }
  // ...resolving to the major third halfway through the last bar.
  mixIntoWrapped(loop, padChord(random, {207.65}, 5.0, 1.5, 2.0, 900.0), 28.0, 0.9f);

  const std::pair<double, double> melody[] = {{2.0, 440.00},  {5.0, 659.25},  {7.0, 523.25},  {10.0, 523.25},
                                              {13.0, 440.00}, {15.0, 392.00}, {18.0, 349.23}, {21.0, 440.00},
                                              {23.0, 587.33}, {26.0, 659.25}, {29.0, 493.88}, {31.0, 415.30}};
  Signal bells = silence(period);
  for (const auto& [at, hz] : melody) mixIntoWrapped(bells, fmBell(hz, 4.0, 1.2, 2.2), at, 0.22f);

  const Signal noise = loopNoise(random, loop);
  const size_t n = loop.size();
  return processAsLoop(loop, [&, n](Signal& s) {
    Signal echoed(s.size());
    for (size_t i = 0; i < s.size(); ++i) echoed[i] = bells[i % n];
    applyEcho(echoed, {.delay = 0.75, .feedback = 0.45, .lowpassHz = 2500, .wet = 0.5});
    StateVariableFilter wind;
    for (size_t i = 0; i < s.size(); ++i) {
      const double t = timeOf(static_cast<int>(i % n));
      if ((i & 15u) == 0) {
        wind.set(500.0 + 250.0 * std::sin(kTwoPi * t / period) + 120.0 * std::sin(kTwoPi * 3.0 * t / period),
                 2.5);
      }
      s[i] += echoed[i] + wind.bandpass(noise[i % n]) * 0.05f;
    }
    applyReverb(s, {.roomSize = 0.85, .damping = 0.5, .wet = 0.35, .preDelay = 0.03, .scale = 1.4});
    removeDcOffset(s);
  });
}

namespace {

Signal levelOne() {
  SynthRandom random(4100);
  const double period = 30.0;
  Signal loop = silence(period);
  const double sub = loopHz(36.71, period), rootA = loopHz(73.42, period), rootB = loopHz(73.62, period),
               fifth = loopHz(110.0, period), minorSecond = loopHz(155.56, period);
  Oscillator subOsc, sawA, sawB, fifthOsc, secondOsc;
  Signal drone = silence(period);
  for (size_t i = 0; i < drone.size(); ++i) {
    const double t = timeOf(static_cast<int>(i));
    const double swell = 0.5 - 0.5 * std::cos(kTwoPi * t / period);
    const double creep = std::pow(0.5 - 0.5 * std::cos(kTwoPi * 2.0 * t / period + 1.3), 2.0);
    drone[i] = static_cast<float>(0.1 * (sawA.saw(rootA) + sawB.saw(rootB)) +
                                  0.06 * fifthOsc.triangle(fifth) * (0.4 + 0.6 * swell) +
                                  0.05 * secondOsc.triangle(minorSecond) * creep);
    loop[i] += static_cast<float>(0.4 * subOsc.sine(sub));
  }
  const double clanks[][2] = {{6.5, 1.0}, {17.2, 0.8}, {24.8, 1.15}};
  Signal echoes = silence(period);
  for (const auto& clank : clanks) {
    mixIntoWrapped(echoes, distantClank(random, clank[1]), clank[0], 0.35f);
  }
  const Signal noise = loopNoise(random, loop);
  const size_t n = loop.size();
  return processAsLoop(loop, [&, n](Signal& s) {
    StateVariableFilter tone, wind;
    Signal far(s.size());
    for (size_t i = 0; i < s.size(); ++i) far[i] = echoes[i % n];
    applyEcho(far, {.delay = 0.61, .feedback = 0.5, .lowpassHz = 900, .wet = 0.6});
    for (size_t i = 0; i < s.size(); ++i) {
      const double t = timeOf(static_cast<int>(i % n));
      if ((i & 15u) == 0) {
        tone.set(260.0 + 240.0 * (0.5 - 0.5 * std::cos(kTwoPi * 2.0 * t / period)), 1.1);
        wind.set(
            700.0 + 400.0 * std::sin(kTwoPi * t / period + 0.7) + 200.0 * std::sin(kTwoPi * 3.0 * t / period),
            3.0);
      }
      const double gust = 0.6 + 0.4 * std::sin(kTwoPi * 2.0 * t / period + 2.0);
      s[i] += tone.lowpass(drone[i % n]) + wind.bandpass(noise[i % n]) * 0.06f * gust + far[i];
    }
    applyReverb(s, {.roomSize = 0.88, .damping = 0.55, .wet = 0.35, .preDelay = 0.04, .scale = 1.5});
    removeDcOffset(s);
  });
}

Signal levelTwo() {
  SynthRandom random(4200);
  const double period = 28.0;
  const double beat = period / 32.0;  // 0.875 s: a slow, uneasy pulse
  Signal loop = silence(period);
  for (int b = 0; b < 32; ++b) {
    mixIntoWrapped(loop, distantBeat(b % 4 == 0 ? 1.0 : 0.92), b * beat, b % 4 == 0 ? 0.55f : 0.35f);
    if (b % 4 == 2) mixIntoWrapped(loop, distantBeat(0.9), b * beat + beat * 0.5, 0.2f);
  }
  const double e1 = loopHz(41.2, period), e2 = loopHz(82.41, period), tritone = loopHz(116.54, period),
               glassA = loopHz(1318.5, period), glassB = loopHz(1396.9, period);
  Oscillator subOsc, rootOsc, tritoneOsc, glassOscA, glassOscB;
  Signal drone = silence(period);
  for (size_t i = 0; i < drone.size(); ++i) {
    const double t = timeOf(static_cast<int>(i));
    const double rise = 0.5 - 0.5 * std::cos(kTwoPi * t / period);
    drone[i] =
        static_cast<float>(0.16 * rootOsc.saw(e2) + 0.06 * tritoneOsc.saw(tritone) * (0.3 + 0.7 * rise));
    loop[i] += static_cast<float>(0.35 * subOsc.sine(e1) +
                                  0.018 * (glassOscA.sine(glassA) + glassOscB.sine(glassB)) * (1.0 - rise));
  }
  const Signal noise = loopNoise(random, loop);
  const size_t n = loop.size();
  return processAsLoop(loop, [&, n](Signal& s) {
    StateVariableFilter tone, breath;
    for (size_t i = 0; i < s.size(); ++i) {
      const double t = timeOf(static_cast<int>(i % n));
      if ((i & 15u) == 0) {
        tone.set(300.0 + 350.0 * (0.5 - 0.5 * std::cos(kTwoPi * 2.0 * t / period)), 1.3);
        breath.set(900.0 + 500.0 * std::sin(kTwoPi * 4.0 * t / period), 1.8);
      }
      // Something breathing in the walls, four times per loop.
      const double inhale = std::pow(0.5 - 0.5 * std::cos(kTwoPi * 4.0 * t / period), 3.0);
      s[i] += tone.lowpass(drone[i % n]) + breath.bandpass(noise[i % n]) * 0.09f * inhale;
    }
    applyReverb(s, {.roomSize = 0.86, .damping = 0.5, .wet = 0.32, .preDelay = 0.03, .scale = 1.4});
    removeDcOffset(s);
  });
}

Signal levelThree() {
  SynthRandom random(4300);
  const double period = 36.0;
  Signal loop = silence(period);
  const std::vector<std::vector<double>> chords = {
      {69.30, 103.83, 164.81},  // C-sharp minor
      {73.42, 110.00, 185.00},  // D major: the dark neighbour
      {55.00, 82.41, 138.59},   // A major
      {51.91, 77.78, 130.81},   // G-sharp major, pulling back home
  };
  for (int c = 0; c < 4; ++c) {
    mixIntoWrapped(loop, padChord(random, chords[c], 11.0, 3.0, 4.0, 650.0), c * 9.0, 1.0f);
    mixIntoWrapped(loop, fmBell(chords[c][0] * 2.0, 7.0, 2.4, 3.0), c * 9.0, 0.3f);
  }
  const Signal noise = loopNoise(random, loop);
  const size_t n = loop.size();
  return processAsLoop(loop, [&, n](Signal& s) {
    StateVariableFilter rumble, metalA, metalB;
    rumble.set(85.0, 0.7);
    metalA.set(940.0, 14.0);
    metalB.set(1460.0, 16.0);
    double brown = 0.0;
    for (size_t i = 0; i < s.size(); ++i) {
      const double t = timeOf(static_cast<int>(i % n));
      brown = brown * 0.995 + noise[i % n] * 0.1;
      // Three slow scrapes of metal per loop, somewhere far off.
      const double scrape = std::pow(std::max(0.0, std::sin(kTwoPi * 3.0 * t / period)), 6.0);
      s[i] +=
          rumble.lowpass(static_cast<float>(brown)) * 0.5f +
          static_cast<float>((metalA.bandpass(noise[i % n]) + metalB.bandpass(noise[i % n])) * 0.03 * scrape);
    }
    applyReverb(s, {.roomSize = 0.9, .damping = 0.55, .wet = 0.38, .preDelay = 0.04, .scale = 1.6});
    removeDcOffset(s);
  });
}

}  // namespace

Signal musicLevel(int level) {
  switch (level) {
    case 2:
      return levelTwo();
    case 3:
      return levelThree();
    default:
      return levelOne();
  }
}

}  // namespace engine::sound_synth
