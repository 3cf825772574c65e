// The labyrinth's creatures: roars heard from a distance, the snarl of an attack, heavy clawed
// footsteps, and the blade of a melee enemy striking the player. Roars are formant voices with a
// huge throat (formants scaled down), period-doubled growl and a chest voice an octave below,
// then pushed back into the corridors with a dark, long room.
#include <cmath>

#include "tools/sound_synth/effects.h"
#include "tools/sound_synth/filters.h"
#include "tools/sound_synth/sound_recipes.h"
#include "tools/sound_synth/voices.h"

namespace engine::sound_synth {

namespace {

// One roar's recipe. Curve times are in seconds from the start, and the voices and rasp run for
// `length`, so the curves should end there.
struct RoarDesign {
  uint64_t seed;
  double length;
  Envelope pitch;
  Envelope amplitude;
  Vowel from, to;
  double formantScale;
  double roughness;
  double chestGain;  // level of the chest voice an octave below
};

// Builds the roar from three layers, throat voice, chest voice and rasp, that share one amplitude
// curve, then runs the sum through the effects. One seeded generator serves the layers in turn, so
// reordering them or adding a draw can change the whole roar.
Signal roar(const RoarDesign& d) {
  SynthRandom random(d.seed);
  // Effects keep the signal's length, so 1.2 s is left for the reverb tail; the 0.6 s fade at the
  // end fits inside it.
  Signal s = silence(d.length + 1.2);
  const VoiceSettings throat{.length = d.length,
                             .pitchHz = d.pitch,
                             .amplitude = d.amplitude,
                             .from = d.from,
                             .to = d.to,
                             .vowelBlend = {{0.0, 0.0}, {d.length, 1.0}},
                             .formantScale = d.formantScale,
                             .breath = {{0.0, 0.35}, {d.length * 0.3, 0.2}, {d.length, 0.5}},
                             .jitter = 0.05,
                             .roughness = d.roughness,
                             .vibratoHz = 6.5,
                             .vibratoDepth = 0.03};
  mixInto(s, voice(random, throat), 0.0, 1.0f);
  // Chest voice: an octave down, rougher, a little behind.
  VoiceSettings chest = throat;
  chest.formantScale *= 0.85;
  chest.roughness = 1.0;
  chest.jitter = 0.07;
  Envelope halfPitch;
  // An Envelope can't be scaled, so the halved pitch is sampled every 0.05 s: 310 Hz at 1.0 s
  // becomes 155. The 1e-9 lets the last point in despite rounding in `t`. Pitch breakpoints on the
  // 0.05 grid keep their corners; others would be cut short.
  for (double t = 0.0; t <= d.length + 1e-9; t += 0.05) halfPitch.add(t, d.pitch.value(t) * 0.5);
  chest.pitchHz = halfPitch;
  mixInto(s, voice(random, chest), 0.01, static_cast<float>(d.chestGain));
  // Breath torn through the throat: noise with a fast, irregular rasp.
  Signal rasp = bandNoise(random, {.length = d.length,
                                   .amplitude = d.amplitude,
                                   .highpassHz = {{0.0, 200.0}},
                                   .lowpassHz = {{0.0, 1800.0}},
                                   .resonance = 1.2});
  OnePole raspShape;
  raspShape.setCutoff(35.0);
  // Slow noise, mostly below 35 Hz and folded positive, drives the loudness. The lowpass leaves
  // little of the random signal's level, hence the factor 8.
  for (float& v : rasp) v *= std::fabs(raspShape.lowpass(random.bipolar())) * 8.0f;
  mixInto(s, rasp, 0.0, 0.35f);

  // Saturating before the room squeezes the layers together without distorting the tail, and the
  // lowpass after it also trims the harmonics that tanh adds.
  saturate(s, 2.2);
  applyLowpass(s, 5000.0);  // distance takes the top off
  applyReverb(s, {.roomSize = 0.82, .damping = 0.65, .wet = 0.35, .preDelay = 0.035, .scale = 1.3});
  // The offset goes before the fade: taken out afterwards, it would leave the faded end away from
  // zero.
  removeDcOffset(s);
  fadeOut(s, 0.6);
  return s;
}

// The thump is the base, and the shorter noise and crackle are mixed in from its start. `weight`
// scales both ends of the pitch sweep, so 0.9 gives 72 falling to 34.2 Hz.
Signal stompCrunch(SynthRandom& random, double weight) {
  Signal s = thump({.length = 0.35,
                    .startHz = 80 * weight,
                    .endHz = 38 * weight,
                    .sweepTime = 0.015,
                    .decayTime = 0.08,
                    .attack = 0.003,
                    .drive = 2.0});
  mixInto(s,
          bandNoise(random, {.length = 0.15,
                             .amplitude = {{0.0, 0.0}, {0.003, 1.0}, {0.04, 0.3}, {0.15, 0.0}},
                             .highpassHz = {{0.0, 120.0}},
                             .lowpassHz = {{0.0, 2500.0}, {0.1, 800.0}}}),
          0.0, 0.6f);
  mixInto(s,
          crackle(random, {.length = 0.14,
                           .density = {{0.0, 1400.0}, {0.14, 0.0}},
                           .lowHz = 900,
                           .highHz = 5000,
                           .grainDecay = 0.0015}),
          0.0, 0.5f);
  return s;
}

}  // namespace

// Only parity counts: 1 is the bellow, 2 the screech, and 3 gives the bellow again, with the same
// fixed seed. Odd negatives leave a remainder of -1 and land on the bellow too.
Signal enemyRoar(int variant) {
  if (variant % 2 == 0) {
    // A higher, screeching growl that climbs and breaks.
    return roar({.seed = 2002,
                 .length = 2.1,
                 .pitch = {{0.0, 150.0}, {0.4, 250.0}, {1.0, 310.0}, {1.6, 210.0}, {2.1, 130.0}},
                 .amplitude = {{0.0, 0.0}, {0.15, 0.8}, {0.5, 1.0}, {1.4, 0.9}, {2.1, 0.0}},
                 .from = kVowelE,
                 .to = kVowelA,
                 .formantScale = 0.85,
                 .roughness = 0.6,
                 .chestGain = 0.25});
  }
  // A deep bellow: slow swell, long fall.
  return roar({.seed = 2001,
               .length = 2.3,
               .pitch = {{0.0, 75.0}, {0.5, 110.0}, {1.2, 118.0}, {2.3, 62.0}},
               .amplitude = {{0.0, 0.0}, {0.3, 0.9}, {0.8, 1.0}, {1.6, 0.75}, {2.3, 0.0}},
               .from = kVowelA,
               .to = kVowelO,
               .formantScale = 0.62,
               .roughness = 0.85,
               .chestGain = 0.6});
}

// The two layers overlap: the snarl fades out by 0.45 s, while the swing starts at 0.12, peaks at
// 0.34 in loudness and brightness alike, and ends at 0.52. The rest of the second is left to the
// reverb.
Signal enemyAttack() {
  SynthRandom random(2100);
  Signal s = silence(1.0);
  // A short snarl as it lunges...
  mixInto(s,
          voice(random, {.length = 0.45,
                         .pitchHz = {{0.0, 150.0}, {0.1, 175.0}, {0.45, 105.0}},
                         .amplitude = {{0.0, 0.0}, {0.04, 1.0}, {0.25, 0.8}, {0.45, 0.0}},
                         .from = kVowelA,
                         .to = kVowelUh,
                         .vowelBlend = {{0.0, 0.0}, {0.45, 1.0}},
                         .formantScale = 0.7,
                         .breath = {{0.0, 0.3}},
                         .jitter = 0.05,
                         .roughness = 0.9}),
          0.0, 0.9f);
  // ...and the swing of its weapon through the air.
  mixInto(s,
          bandNoise(random, {.length = 0.4,
                             .amplitude = {{0.0, 0.0}, {0.22, 1.0}, {0.4, 0.0}},
                             .highpassHz = {{0.0, 300.0}, {0.22, 1400.0}, {0.4, 400.0}},
                             .lowpassHz = {{0.0, 900.0}, {0.22, 4500.0}, {0.4, 1000.0}},
                             .resonance = 2.5}),
          0.12, 0.55f);
  saturate(s, 1.8);
  applyReverb(s, {.roomSize = 0.6, .damping = 0.6, .wet = 0.18, .preDelay = 0.015});
  removeDcOffset(s);
  fadeOut(s, 0.2);
  return s;
}

// Unlike the roars, every variant has its own seed (variant 3 uses 2203), from which the weight,
// the noise and the scrape's timing are drawn.
Signal enemyFootstep(int variant) {
  SynthRandom random(2200 + static_cast<uint64_t>(variant));
  const double weight = random.range(0.9f, 1.1f);
  Signal s = silence(0.6);
  mixInto(s, stompCrunch(random, weight), 0.0, 1.0f);
  // Claws scraping the floor as the foot settles.
  mixInto(s,
          bandNoise(random, {.length = 0.12,
                             .amplitude = {{0.0, 0.0}, {0.02, 1.0}, {0.12, 0.0}},
                             .highpassHz = {{0.0, 2200.0}},
                             .lowpassHz = {{0.0, 6000.0}},
                             .resonance = 3.0}),
          random.range(0.05f, 0.09f), 0.18f);
  applyLowpass(s, 6500.0);
  applyReverb(s, {.roomSize = 0.6, .damping = 0.6, .wet = 0.15, .preDelay = 0.012});
  removeDcOffset(s);
  fadeOut(s, 0.12);
  return s;
}

// Parity picks one of two designs and the full number picks the seed, so 1 and 3 share timing and
// blade but not the random source.
Signal swordHit(int variant) {
  const bool second = variant % 2 == 0;
  SynthRandom random(2300 + static_cast<uint64_t>(variant));
  // One moment ties the layers together: the whoosh peaks at `hitAt` and is gone 0.02 s later,
  // while thump, slap and ring start on it. For an even variant that is a peak at 0.09 s and an
  // end at 0.11.
  const double hitAt = second ? 0.09 : 0.12;
  Signal s = silence(1.15);
  // The blade arriving.
  mixInto(s,
          bandNoise(random, {.length = hitAt + 0.02,
                             .amplitude = {{0.0, 0.0}, {hitAt, 1.0}, {hitAt + 0.02, 0.0}},
                             .highpassHz = {{0.0, 600.0}, {hitAt, 2500.0}},
                             .lowpassHz = {{0.0, 1500.0}, {hitAt, 7000.0}},
                             .resonance = 2.0}),
          0.0, 0.35f);
  // Impact: the blow on the body...
  mixInto(s,
          thump({.length = 0.2,
                 .startHz = second ? 150.0 : 190.0,
                 .endHz = 70,
                 .sweepTime = 0.01,
                 .decayTime = second ? 0.05 : 0.035,
                 .attack = 0.001,
                 .drive = 1.5}),
          hitAt, second ? 0.9f : 0.7f);
  // Starts at full level with no rise, which gives the blow its edge.
  mixInto(s,
          bandNoise(random, {.length = 0.12,
                             .amplitude = {{0.0, 1.0}, {0.02, 0.35}, {0.12, 0.0}},
                             .highpassHz = {{0.0, 900.0}},
                             .lowpassHz = {{0.0, 8000.0}, {0.1, 3000.0}}}),
          hitAt, 0.6f);
  // ...and the steel ringing on.
  const std::vector<Mode> blade =
      second ? std::vector<Mode>{{1480, 0.22, 0.35}, {3210, 0.16, 0.3}, {5170, 0.1, 0.2}, {7350, 0.06, 0.12}}
             : std::vector<Mode>{{1250, 0.35, 0.45},
                                 {2780, 0.25, 0.35},
                                 {4420, 0.18, 0.25},
                                 {6030, 0.12, 0.18},
                                 {8100, 0.08, 0.1}};
  // Even variants trade ring for body: thump 0.9 against ring 0.45, where odd ones have 0.7 and
  // 0.6.
  mixInto(s, modalImpact(random, blade, 0.98, 0.8), hitAt, second ? 0.45f : 0.6f);
  saturate(s, 1.4);
  applyReverb(s, {.roomSize = 0.55, .damping = 0.5, .wet = 0.14, .preDelay = 0.01});
  removeDcOffset(s);
  fadeOut(s, 0.2);
  return s;
}

}  // namespace engine::sound_synth
