// Footsteps on the training range's outdoor layers (grass has its own recipe with the body
// sounds): gravel crunches with dense grit and a rolling scatter of pebbles, mud is a soft
// sucking slap that lets go late, stone is a hard heel click with a short bright ring. Each
// variant shifts timing, weight and pitch so a walk never repeats one sample.
#include <cmath>

#include "tools/sound_synth/effects.h"
#include "tools/sound_synth/sound_recipes.h"
#include "tools/sound_synth/voices.h"

namespace engine::sound_synth {

namespace {

void finishOutdoorStep(Signal& s, double wet) {
  applyReverb(s, {.roomSize = 0.2, .damping = 0.7, .wet = wet, .preDelay = 0.004});
  removeDcOffset(s);
  fadeOut(s, 0.04);
}

}  // namespace

Signal footstepGravel(int variant) {
  SynthRandom random(1500 + static_cast<uint64_t>(variant));
  const double pitch = random.range(0.9f, 1.12f);
  const double toeAt = random.range(0.08f, 0.12f);
  Signal s = silence(0.5);
  mixInto(s,
          thump({.length = 0.1,
                 .startHz = 120 * pitch,
                 .endHz = 60 * pitch,
                 .sweepTime = 0.01,
                 .decayTime = 0.02,
                 .attack = 0.002}),
          0.0, 0.45f);
  // The crunch: many small stones grinding under the sole, then settling.
  mixInto(s,
          crackle(random, {.length = 0.22,
                           .density = {{0.0, 5000.0}, {0.06, 2200.0}, {0.22, 0.0}},
                           .lowHz = 1200,
                           .highHz = 7500,
                           .grainDecay = 0.0018}),
          0.0, 0.9f);
  mixInto(s,
          bandNoise(random, {.length = 0.16,
                             .amplitude = {{0.0, 0.0}, {0.004, 1.0}, {0.05, 0.4}, {0.16, 0.0}},
                             .highpassHz = {{0.0, 900.0}},
                             .lowpassHz = {{0.0, 6000.0 * pitch}}}),
          0.0, 0.35f);
  mixInto(s,
          crackle(random, {.length = 0.2,
                           .density = {{0.0, 3500.0}, {0.2, 0.0}},
                           .lowHz = 1500,
                           .highHz = 8000,
                           .grainDecay = 0.0014}),
          toeAt, 0.6f);
  finishOutdoorStep(s, 0.05);
  return s;
}

Signal footstepMud(int variant) {
  SynthRandom random(1600 + static_cast<uint64_t>(variant));
  const double pitch = random.range(0.88f, 1.1f);
  const double releaseAt = random.range(0.16f, 0.22f);
  Signal s = silence(0.55);
  // The slap into wet earth: dull and heavy, the highs swallowed.
  mixInto(s,
          thump({.length = 0.16,
                 .startHz = 85 * pitch,
                 .endHz = 45 * pitch,
                 .sweepTime = 0.02,
                 .decayTime = 0.045,
                 .attack = 0.005}),
          0.0, 0.8f);
  mixInto(s,
          bandNoise(random, {.length = 0.14,
                             .amplitude = {{0.0, 0.0}, {0.006, 1.0}, {0.05, 0.3}, {0.14, 0.0}},
                             .highpassHz = {{0.0, 120.0}},
                             .lowpassHz = {{0.0, 1400.0 * pitch}, {0.1, 600.0}},
                             .resonance = 2.0}),
          0.0, 0.6f);
  // The suck as the boot lets go: a rising, resonant squelch.
  mixInto(s,
          bandNoise(random, {.length = 0.18,
                             .amplitude = {{0.0, 0.0}, {0.04, 1.0}, {0.12, 0.5}, {0.18, 0.0}},
                             .highpassHz = {{0.0, 300.0}},
                             .lowpassHz = {{0.0, 500.0 * pitch}, {0.15, 1800.0 * pitch}},
                             .resonance = 4.0}),
          releaseAt, 0.45f);
  mixInto(s,
          crackle(random, {.length = 0.12,
                           .density = {{0.0, 300.0}, {0.12, 0.0}},
                           .lowHz = 600,
                           .highHz = 2000,
                           .grainDecay = 0.004}),
          releaseAt, 0.3f);
  finishOutdoorStep(s, 0.03);
  return s;
}

Signal footstepStone(int variant) {
  SynthRandom random(1700 + static_cast<uint64_t>(variant));
  const double pitch = random.range(0.92f, 1.1f);
  const double toeAt = random.range(0.05f, 0.075f);
  Signal s = silence(0.4);
  // Heel: a hard click on a slab that rings briefly.
  mixInto(s,
          modalImpact(random,
                      {{900 * pitch, 0.02, 0.5}, {1850 * pitch, 0.012, 0.35}, {3400 * pitch, 0.007, 0.25}},
                      0.12, 0.7),
          0.0, 0.8f);
  mixInto(s,
          thump({.length = 0.08,
                 .startHz = 200 * pitch,
                 .endHz = 110 * pitch,
                 .sweepTime = 0.006,
                 .decayTime = 0.012,
                 .attack = 0.001}),
          0.0, 0.5f);
  mixInto(s,
          crackle(random, {.length = 0.05,
                           .density = {{0.0, 600.0}, {0.05, 0.0}},
                           .lowHz = 2500,
                           .highHz = 8000,
                           .grainDecay = 0.0008}),
          0.0, 0.25f);
  // Toe: a lighter tap.
  mixInto(s, modalImpact(random, {{1200 * pitch, 0.012, 0.5}, {2600 * pitch, 0.008, 0.3}}, 0.08, 0.5), toeAt,
          0.4f);
  finishOutdoorStep(s, 0.12);
  return s;
}

}  // namespace engine::sound_synth
