// The player's own body: footsteps on the labyrinth's packed floor and on grass, jump and
// landing, hurt cries and the breathing loop the game speeds up (by pitch, 0.8x to 2.2x) as
// health falls. A footstep is a heel strike and a toe roll: a soft low thud, a scuff and the
// material's own texture (grit on the floor, snapping blades on grass); each variant moves the
// timing, weight and pitch so that a walk never sounds like one sample on repeat.
#include <cmath>

#include "tools/sound_synth/effects.h"
#include "tools/sound_synth/sound_recipes.h"
#include "tools/sound_synth/voices.h"

namespace engine::sound_synth {

namespace {

// Buckles and the weapon shifting on the body.
void addGearRattle(SynthRandom& random, Signal& target, double from, double to, int clinks, float gain) {
  // The from and to times bound where a clink starts, not where it ends; mixInto lengthens the
  // target if one runs past its end.
  for (int i = 0; i < clinks; ++i) {
    // One factor scales all three partials, so a clink changes pitch but keeps its metallic
    // ratios: 0.8 gives 2080, 3280 and 5040 Hz.
    const double pitch = random.range(0.8f, 1.4f);
    const Signal clink = modalImpact(
        random, {{2600 * pitch, 0.010, 0.5}, {4100 * pitch, 0.007, 0.35}, {6300 * pitch, 0.004, 0.2}}, 0.05,
        0.5);
    mixInto(target, clink, random.range(static_cast<float>(from), static_cast<float>(to)),
            gain * random.range(0.5f, 1.0f));
  }
}

// Last stage of the one-shot sounds here, to be called once every layer is mixed in, so that all
// of them share the same small room.
void finishBodySound(Signal& s, double wet) {
  applyReverb(s, {.roomSize = 0.35, .damping = 0.6, .wet = wet, .preDelay = 0.006});
  removeDcOffset(s);
  // The fade has to come last: it brings the final sample to exactly zero, which the reverb tail
  // or the offset filter would otherwise leave at some other level, heard as a click.
  fadeOut(s, 0.05);
}

}  // namespace

Signal footstepGround(int variant) {
  // The variant sets the seed, so each one can be rendered again with the same draws. Grass seeds
  // start at 1100, so ground variants from 100 up would share their random sequence with grass
  // steps.
  SynthRandom random(1000 + static_cast<uint64_t>(variant));
  const double pitch = random.range(0.9f, 1.12f);
  // Pitch and toe time are drawn before any layer uses the generator, so editing the layers below
  // does not move a variant's timing or pitch. The heel's noise is silent by 0.07 s, so an early
  // toe at 0.045 s overlaps it by 25 ms and a late one just follows it.
  const double toeAt = random.range(0.045f, 0.07f);
  Signal s = silence(0.36);

  // Heel: the weight lands.
  mixInto(s,
          thump({.length = 0.12,
                 .startHz = 130 * pitch,
                 .endHz = 65 * pitch,
                 .sweepTime = 0.01,
                 .decayTime = 0.022,
                 .attack = 0.002}),
          0.0, 0.7f);
  // The scuff's band moves with the same pitch factor as the thud, so a heavier step is duller as
  // a whole. Its top then closes to 1500 Hz by 0.05 s, leaving the low part to ring last.
  mixInto(s,
          bandNoise(random, {.length = 0.08,
                             .amplitude = {{0.0, 0.0}, {0.002, 1.0}, {0.018, 0.3}, {0.07, 0.0}},
                             .highpassHz = {{0.0, 180.0 * pitch}},
                             .lowpassHz = {{0.0, 3800.0 * pitch}, {0.05, 1500.0}}}),
          0.0, 0.55f);
  // Grain density reaches zero at 0.08 s, before the 0.1 s length is up, so the last 1.2 ms grains
  // can die away instead of being cut.
  mixInto(s,
          crackle(random, {.length = 0.1,
                           .density = {{0.0, 900.0}, {0.08, 0.0}},
                           .lowHz = 1400,
                           .highHz = 6000,
                           .grainDecay = 0.0012}),
          0.0, 0.45f);
  // Toe: rolls off with a shorter scrape of grit.
  mixInto(s,
          thump({.length = 0.08,
                 .startHz = 170 * pitch,
                 .endHz = 90 * pitch,
                 .sweepTime = 0.008,
                 .decayTime = 0.014,
                 .attack = 0.002}),
          toeAt, 0.35f);
  // A fixed 600 Hz high-pass, against about 180 Hz for the heel, keeps weight out of the toe so it
  // reads as the lighter contact.
  mixInto(s,
          bandNoise(random, {.length = 0.09,
                             .amplitude = {{0.0, 0.0}, {0.004, 1.0}, {0.03, 0.25}, {0.09, 0.0}},
                             .highpassHz = {{0.0, 600.0}},
                             .lowpassHz = {{0.0, 4500.0 * pitch}}}),
          toeAt, 0.3f);
  mixInto(s,
          crackle(random, {.length = 0.09,
                           .density = {{0.0, 1100.0}, {0.09, 0.0}},
                           .lowHz = 2000,
                           .highHz = 6500,
                           .grainDecay = 0.0008}),
          toeAt, 0.28f);
  // The latest toe layer ends at 0.07 + 0.09 = 0.16 s, which leaves about 0.2 s of the 0.36 s
  // buffer for the reverb to ring before the fade.
  finishBodySound(s, 0.07);
  return s;
}

Signal footstepGrass(int variant) {
  SynthRandom random(1100 + static_cast<uint64_t>(variant));
  const double pitch = random.range(0.9f, 1.12f);
  // Later than on the ground, for a softer and slower roll, yet still inside the 0.25 s swish, so
  // the two rustles merge into one step.
  const double toeAt = random.range(0.07f, 0.11f);
  Signal s = silence(0.45);

  // Soft earth under the grass: a muffled thud.
  mixInto(s,
          thump({.length = 0.12,
                 .startHz = 95 * pitch,
                 .endHz = 55 * pitch,
                 .sweepTime = 0.012,
                 .decayTime = 0.03,
                 .attack = 0.004}),
          0.0, 0.4f);
  // Blades pushed aside: a swish that starts bright and settles.
  mixInto(s,
          bandNoise(random, {.length = 0.25,
                             .amplitude = {{0.0, 0.0}, {0.012, 1.0}, {0.07, 0.45}, {0.25, 0.0}},
                             .highpassHz = {{0.0, 1400.0}},
                             .lowpassHz = {{0.0, 8000.0 * pitch}, {0.2, 3500.0}}}),
          0.0, 0.6f);
  // Stems snapping and rubbing.
  mixInto(s,
          crackle(random, {.length = 0.28,
                           .density = {{0.0, 1800.0}, {0.1, 600.0}, {0.28, 0.0}},
                           .lowHz = 2000,
                           .highHz = 7000,
                           .grainDecay = 0.0007}),
          0.0, 0.4f);
  // Toe: a smaller second rustle.
  mixInto(s,
          bandNoise(random, {.length = 0.18,
                             .amplitude = {{0.0, 0.0}, {0.015, 1.0}, {0.06, 0.35}, {0.18, 0.0}},
                             .highpassHz = {{0.0, 2000.0}},
                             .lowpassHz = {{0.0, 10000.0}}}),
          toeAt, 0.3f);
  mixInto(s,
          crackle(random, {.length = 0.18,
                           .density = {{0.0, 1200.0}, {0.18, 0.0}},
                           .lowHz = 2000,
                           .highHz = 7000,
                           .grainDecay = 0.0007}),
          toeAt, 0.25f);
  // Drier than the ground step's 0.07, as grass gives back less of the room. The last rustle ends
  // by 0.29 s, so the tail has at least 0.16 s.
  finishBodySound(s, 0.05);
  return s;
}

// Takes no variant and uses a fixed seed, so there is a single jump sound. The layers are
// staggered by 10 to 20 ms to make the push-off lead the breath and the whoosh.
Signal jump() {
  SynthRandom random(1200);
  Signal s = silence(0.5);
  // Push-off: a scuff on the floor.
  mixInto(s,
          bandNoise(random, {.length = 0.08,
                             .amplitude = {{0.0, 0.0}, {0.004, 1.0}, {0.03, 0.3}, {0.08, 0.0}},
                             .highpassHz = {{0.0, 250.0}},
                             .lowpassHz = {{0.0, 4500.0}}}),
          0.0, 0.6f);
  mixInto(s,
          thump({.length = 0.1,
                 .startHz = 120,
                 .endHz = 70,
                 .sweepTime = 0.01,
                 .decayTime = 0.02,
                 .attack = 0.003}),
          0.0, 0.4f);
  // Clothes and kit whoosh upwards.
  mixInto(s,
          bandNoise(random, {.length = 0.3,
                             .amplitude = {{0.0, 0.0}, {0.08, 1.0}, {0.3, 0.0}},
                             .highpassHz = {{0.0, 500.0}, {0.3, 1200.0}},
                             .lowpassHz = {{0.0, 1800.0}, {0.3, 4500.0}},
                             .resonance = 1.5}),
          0.02, 0.35f);
  // A short effort breath: "hh-uh".
  mixInto(s,
          voice(random, {.length = 0.22,
                         .pitchHz = {{0.0, 150.0}, {0.2, 125.0}},
                         .amplitude = {{0.0, 0.0}, {0.03, 1.0}, {0.1, 0.5}, {0.22, 0.0}},
                         .from = kVowelUh,
                         .to = kVowelUh,
                         .breath = {{0.0, 0.9}, {0.06, 0.45}, {0.22, 0.8}},
                         .jitter = 0.02}),
          0.01, 0.45f);
  // The rattle is the last user of the generator here, so changing the number of clinks leaves the
  // scuff, whoosh and breath as they were.
  addGearRattle(random, s, 0.02, 0.12, 3, 0.1f);
  finishBodySound(s, 0.06);
  return s;
}

Signal landing() {
  SynthRandom random(1300);
  Signal s = silence(0.55);
  // Both feet hit at nearly the same time: a heavy, slightly doubled thud.
  mixInto(s,
          thump({.length = 0.25,
                 .startHz = 110,
                 .endHz = 45,
                 .sweepTime = 0.015,
                 .decayTime = 0.06,
                 .attack = 0.002,
                 .drive = 1.5}),
          0.0, 1.0f);
  // The second foot comes 18 ms later, too close to be heard as a separate step. It is quieter and
  // slightly higher, so it thickens the first thud rather than repeating it.
  mixInto(s,
          thump({.length = 0.2,
                 .startHz = 125,
                 .endHz = 50,
                 .sweepTime = 0.012,
                 .decayTime = 0.04,
                 .attack = 0.002}),
          0.018, 0.6f);
  mixInto(s,
          bandNoise(random, {.length = 0.12,
                             .amplitude = {{0.0, 0.0}, {0.003, 1.0}, {0.03, 0.35}, {0.12, 0.0}},
                             .highpassHz = {{0.0, 150.0}},
                             .lowpassHz = {{0.0, 3500.0}, {0.08, 1200.0}}}),
          0.0, 0.7f);
  mixInto(s,
          crackle(random, {.length = 0.12,
                           .density = {{0.0, 1800.0}, {0.12, 0.0}},
                           .lowHz = 1500,
                           .highHz = 7000,
                           .grainDecay = 0.0012}),
          0.0, 0.6f);
  // Unlike in the jump, the breath is made after this call and from the same generator, so a
  // different number of clinks also changes the random draws the breath gets.
  addGearRattle(random, s, 0.015, 0.14, 4, 0.14f);
  // The breath knocked out on impact.
  mixInto(s,
          voice(random, {.length = 0.16,
                         .pitchHz = {{0.0, 135.0}, {0.15, 110.0}},
                         .amplitude = {{0.0, 0.0}, {0.02, 1.0}, {0.16, 0.0}},
                         .from = kVowelUh,
                         .to = kVowelO,
                         .vowelBlend = {{0.0, 0.0}, {0.16, 1.0}},
                         .breath = {{0.0, 0.75}},
                         .jitter = 0.02}),
          0.03, 0.25f);
  finishBodySound(s, 0.08);
  return s;
}

Signal hurt(int variant) {
  // Holds what differs between the cries; the envelopes shared by all of them are built further
  // down. The last pitch point of each row sits at its length, so change the two together.
  struct Cry {
    double length;
    Envelope pitch;
    Vowel from, to;
    double breathStart, roughness;
    // Zero leaves the thud out altogether; otherwise it is the mix gain of the blow under the
    // voice.
    double thudGain;
  };
  // "Ugh!", "Ah!", and a winded "oof" with the blow's thud under it.
  const Cry cries[3] = {
      {0.55, {{0.0, 175.0}, {0.06, 195.0}, {0.35, 120.0}, {0.55, 105.0}}, kVowelUh, kVowelU, 0.5, 0.3, 0.0},
      {0.5, {{0.0, 220.0}, {0.05, 245.0}, {0.3, 160.0}, {0.5, 140.0}}, kVowelA, kVowelUh, 0.4, 0.4, 0.0},
      {0.48, {{0.0, 160.0}, {0.08, 170.0}, {0.3, 105.0}, {0.48, 95.0}}, kVowelO, kVowelU, 0.8, 0.25, 0.5},
  };
  // Maps variants 1, 2, 3 to rows 0, 1, 2 and repeats after that; 0 lands on row 2, and -1 on row
  // 0 like 1. Variants 1 and 4 share a row but not a seed, so they differ in their random detail.
  const Cry& cry = cries[(std::abs(variant) + 2) % 3];
  SynthRandom random(1400 + static_cast<uint64_t>(variant));
  Signal s = silence(cry.length + 0.2);
  // The later envelope points scale with the length while the attack points are fixed. For the
  // points to stay in time order, 0.7 of the length must exceed 0.12 s; the shortest cry, 0.48 s,
  // gives 0.336 s. Breath is high at the onset, drops to 0.15 for the voiced middle and returns as
  // the air runs out.
  mixInto(
      s,
      voice(
          random,
          {.length = cry.length,
           .pitchHz = cry.pitch,
           .amplitude = {{0.0, 0.0}, {0.015, 1.0}, {0.12, 0.85}, {cry.length * 0.7, 0.3}, {cry.length, 0.0}},
           .from = cry.from,
           .to = cry.to,
           .vowelBlend = {{0.05, 0.0}, {cry.length, 1.0}},
           .breath = {{0.0, cry.breathStart}, {0.06, 0.15}, {cry.length * 0.7, 0.3}, {cry.length, 0.7}},
           .jitter = 0.025,
           .roughness = cry.roughness,
           .vibratoHz = 7.0,
           .vibratoDepth = 0.01}),
      0.0, 1.0f);
  if (cry.thudGain > 0.0) {
    mixInto(s,
            thump({.length = 0.15,
                   .startHz = 110,
                   .endHz = 60,
                   .sweepTime = 0.01,
                   .decayTime = 0.035,
                   .attack = 0.002}),
            0.0, static_cast<float>(cry.thudGain));
  }
  // Saturating after the mix lets voice and blow distort together as one sound. It precedes the
  // finish so that the reverb tail stays undistorted and any offset it adds is filtered out.
  saturate(s, 1.3);
  finishBodySound(s, 0.08);
  return s;
}

Signal breathingLoop() {
  // Two heavy breaths, 1.6 s each at normal speed: laboured at 0.8x, panting at 2.2x. Built as
  // a wrapped period so the last exhale's tail flows into the first inhale.
  SynthRandom random(1500);
  // Must equal the two 1.6 s breath slots. Breath 0 inhales over 0-0.55 s and exhales over
  // 0.60-1.40 s; breath 1 inhales over 1.60-2.20 s and exhales over 2.25-3.01 s. Both leave about
  // 0.2 s of rest, and the small differences keep the pair from sounding like one breath repeated.
  const double period = 3.2;
  Signal loop = silence(period);
  for (int breath = 0; breath < 2; ++breath) {
    const double start = breath * 1.6;
    const double inhaleLength = 0.55 + 0.05 * breath;
    const double exhaleLength = 0.8 - 0.04 * breath;
    // The inhale swells until 80% of its length and then stops short, whereas the exhale peaks
    // within 0.06 s and trails off. These opposite shapes are what tell the listener which way the
    // air moves.
    mixIntoWrapped(loop,
                   voice(random, {.length = inhaleLength,
                                  .pitchHz = {{0.0, 210.0}},
                                  .amplitude = {{0.0, 0.0}, {inhaleLength * 0.8, 1.0}, {inhaleLength, 0.0}},
                                  .from = kVowelUh,
                                  .to = kVowelE,
                                  .vowelBlend = {{0.0, 0.0}, {inhaleLength, 1.0}},
                                  .formantScale = 1.1,
                                  .breath = {{0.0, 1.0}},
                                  .jitter = 0.0}),
                   start, 0.55f);
    mixIntoWrapped(
        loop,
        voice(random,
              {.length = exhaleLength,
               .pitchHz = {{0.0, 115.0}, {exhaleLength, 100.0}},
               .amplitude =
                   {{0.0, 0.0}, {0.06, 1.0}, {0.25, 0.7}, {exhaleLength * 0.7, 0.25}, {exhaleLength, 0.0}},
               .from = kVowelA,
               .to = kVowelUh,
               .vowelBlend = {{0.0, 0.0}, {exhaleLength, 1.0}},
               .breath = {{0.0, 0.9}, {exhaleLength, 1.0}},
               .jitter = 0.02}),
        start + inhaleLength + 0.05, 0.85f);
  }
  // Skips finishBodySound because its fade would leave a gap at every repeat. The high-pass
  // removes any offset instead, and runs before the reverb so that low rumble does not feed the
  // tail.
  return processAsLoop(loop, [](Signal& s) {
    applyHighpass(s, 120.0);
    applyReverb(s, {.roomSize = 0.3, .damping = 0.6, .wet = 0.06, .preDelay = 0.005});
  });
}

}  // namespace engine::sound_synth
