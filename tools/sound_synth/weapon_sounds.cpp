// Guns, grenades and the spray can. A shot is layered the way a real report reaches the ear: a
// bright transient crack, a pitched body (the chamber's punch), a mid-band blast that darkens as
// it spreads, and a low tail thrown back by the labyrinth's walls. The three player guns differ
// in every layer so they can be told apart blind: the pistol is short and snappy, the rifle
// fuller with a bolt-carrier clack, the sniper a supersonic crack, a deep boom and long echoes.
#include <cmath>

#include "tools/sound_synth/effects.h"
#include "tools/sound_synth/filters.h"
#include "tools/sound_synth/sound_recipes.h"
#include "tools/sound_synth/voices.h"

namespace engine::sound_synth {

namespace {

struct ShotDesign {
  uint64_t seed = 1;
  double length = 1.0;
  double crackGain = 0.8, crackHighpass = 2000, crackTime = 0.003;
  bool supersonic = false;  // adds the N-shaped shock wave of a fast bullet
  ThumpSettings body;
  double bodyGain = 1.0;
  double blastGain = 0.8, blastLow = 400, blastTime = 0.04, blastBrightHz = 7000, blastDarkHz = 1500;
  double tailGain = 0.3, tailLow = 80, tailHigh = 1500, tailTime = 0.15;
  double actionAt = -1.0, actionGain = 0.15;  // the gun's own mechanism cycling after the shot
  double drive = 2.0;
  double distanceLowpassHz = 0.0;  // > 0: heard from further away
  ReverbSettings room;
  EchoSettings echo{.delay = 0.2, .feedback = 0.0, .lowpassHz = 2000, .wet = 0.0};
};

Signal mechanismClack(SynthRandom& random, double scale, double length) {
  return modalImpact(random,
                     {{2400 * scale, 0.010, 0.6},
                      {3900 * scale, 0.007, 0.45},
                      {6100 * scale, 0.005, 0.3},
                      {1500 * scale, 0.014, 0.25}},
                     length, 0.6);
}

Signal gunshot(const ShotDesign& d) {
  SynthRandom random(d.seed);
  Signal shot = silence(d.length);

  // Crack: a few milliseconds of very bright noise, the muzzle's pressure front.
  mixInto(shot,
          bandNoise(random,
                    {.length = 0.05,
                     .amplitude = {{0.0, 0.0}, {0.0004, 1.0}, {d.crackTime, 0.35}, {d.crackTime * 4, 0.0}},
                     .highpassHz = {{0.0, d.crackHighpass}},
                     .lowpassHz = {{0.0, 16000.0}}}),
          0.0, static_cast<float>(d.crackGain));
  if (d.supersonic) {
    // N-wave: a sharp rise, a straight fall through zero, a sharp return, half a millisecond.
    Signal wave = silence(0.001);
    const double n = static_cast<double>(wave.size());
    for (size_t i = 0; i < wave.size(); ++i) wave[i] = static_cast<float>(1.0 - 2.0 * i / n);
    mixInto(shot, wave, 0.0, 0.9f);
  }

  Signal body = thump(d.body);
  mixInto(shot, body, 0.0005, static_cast<float>(d.bodyGain));

  // Blast: broadband, its top end closing fast as the gas cloud expands.
  mixInto(shot,
          bandNoise(random, {.length = d.blastTime * 6,
                             .amplitude = {{0.0, 0.0},
                                           {0.001, 1.0},
                                           {d.blastTime, 0.37},
                                           {d.blastTime * 3, 0.05},
                                           {d.blastTime * 6, 0.0}},
                             .highpassHz = {{0.0, d.blastLow}},
                             .lowpassHz = {{0.0, d.blastBrightHz}, {d.blastTime * 2, d.blastDarkHz}},
                             .resonance = 0.9}),
          0.0, static_cast<float>(d.blastGain));

  // Tail: low rolling noise that hangs on after the blast.
  mixInto(shot,
          bandNoise(random, {.length = d.tailTime * 6,
                             .amplitude = {{0.0, 0.0},
                                           {0.01, 1.0},
                                           {d.tailTime, 0.37},
                                           {d.tailTime * 3, 0.05},
                                           {d.tailTime * 6, 0.0}},
                             .highpassHz = {{0.0, d.tailLow}},
                             .lowpassHz = {{0.0, d.tailHigh}, {d.tailTime * 4, d.tailHigh * 0.3}},
                             .brown = true}),
          0.002, static_cast<float>(d.tailGain));

  saturate(shot, d.drive);
  if (d.actionAt >= 0.0) {
    mixInto(shot, mechanismClack(random, 1.0, 0.08), d.actionAt, static_cast<float>(d.actionGain));
  }
  if (d.distanceLowpassHz > 0.0) applyLowpass(shot, d.distanceLowpassHz);
  if (d.echo.wet > 0.0) applyEcho(shot, d.echo);
  applyReverb(shot, d.room);
  removeDcOffset(shot);
  fadeOut(shot, d.length * 0.3);
  return shot;
}

// A sliding metal part: gritty friction noise whose band follows the movement.
Signal slide(SynthRandom& random, double length, double fromHz, double toHz) {
  Signal rub =
      bandNoise(random, {.length = length,
                         .amplitude = {{0.0, 0.0}, {length * 0.2, 1.0}, {length * 0.8, 0.8}, {length, 0.0}},
                         .highpassHz = {{0.0, fromHz * 0.5}, {length, toHz * 0.5}},
                         .lowpassHz = {{0.0, fromHz * 2.0}, {length, toHz * 2.0}},
                         .resonance = 2.0});
  Signal grit =
      crackle(random, {.length = length,
                       .density = {{0.0, 900.0}},
                       .amplitude = {{0.0, 0.0}, {length * 0.2, 1.0}, {length * 0.8, 0.8}, {length, 0.0}},
                       .lowHz = 2500,
                       .highHz = 7000,
                       .grainDecay = 0.0008});
  mixInto(rub, grit, 0.0, 0.8f);
  return rub;
}

// A small hard click; `scale` < 1 is a bigger, lower part.
Signal click(SynthRandom& random, double scale) {
  return modalImpact(random,
                     {{3100 * scale, 0.006, 0.5},
                      {4700 * scale, 0.004, 0.4},
                      {7200 * scale, 0.003, 0.3},
                      {1900 * scale, 0.009, 0.2}},
                     0.05, 0.8);
}

// A firm seat of a part into the gun: a low knock under a metallic clack.
Signal clack(SynthRandom& random, double scale) {
  Signal hit = mechanismClack(random, scale, 0.12);
  mixInto(hit,
          thump({.length = 0.08,
                 .startHz = 420 * scale,
                 .endHz = 220 * scale,
                 .sweepTime = 0.01,
                 .decayTime = 0.018}),
          0.0, 0.6f);
  return hit;
}

Signal finishMechanical(Signal sound) {
  saturate(sound, 1.2);
  applyReverb(sound, {.roomSize = 0.3, .damping = 0.6, .wet = 0.08, .preDelay = 0.005});
  removeDcOffset(sound);
  fadeOut(sound, 0.05);
  return sound;
}

}  // namespace

Signal pistolShot() {
  return gunshot(
      {.seed = 101,
       .length = 0.9,
       .crackGain = 0.8,
       .crackHighpass = 2200,
       .crackTime = 0.003,
       .body =
           {.length = 0.3, .startHz = 240, .endHz = 75, .sweepTime = 0.010, .decayTime = 0.045, .drive = 2.0},
       .bodyGain = 0.9,
       .blastGain = 0.8,
       .blastLow = 500,
       .blastTime = 0.03,
       .blastBrightHz = 7500,
       .blastDarkHz = 1800,
       .tailGain = 0.35,
       .tailLow = 90,
       .tailHigh = 1800,
       .tailTime = 0.10,
       .actionAt = 0.032,
       .actionGain = 0.12,
       .drive = 1.8,
       .room = {.roomSize = 0.55, .damping = 0.5, .wet = 0.18, .preDelay = 0.012}});
}

Signal rifleShot() {
  return gunshot(
      {.seed = 202,
       .length = 1.2,
       .crackGain = 1.0,
       .crackHighpass = 1500,
       .crackTime = 0.004,
       .body =
           {.length = 0.4, .startHz = 170, .endHz = 50, .sweepTime = 0.014, .decayTime = 0.075, .drive = 2.5},
       .bodyGain = 1.0,
       .blastGain = 0.9,
       .blastLow = 250,
       .blastTime = 0.05,
       .blastBrightHz = 8500,
       .blastDarkHz = 1100,
       .tailGain = 0.5,
       .tailLow = 60,
       .tailHigh = 1500,
       .tailTime = 0.20,
       .actionAt = 0.055,
       .actionGain = 0.2,
       .drive = 2.3,
       .room = {.roomSize = 0.65, .damping = 0.45, .wet = 0.22, .preDelay = 0.015}});
}

Signal sniperShot() {
  return gunshot(
      {.seed = 303,
       .length = 2.6,
       .crackGain = 1.1,
       .crackHighpass = 3000,
       .crackTime = 0.0025,
       .supersonic = true,
       .body =
           {.length = 0.8, .startHz = 135, .endHz = 36, .sweepTime = 0.02, .decayTime = 0.14, .drive = 3.0},
       .bodyGain = 1.25,
       .blastGain = 1.0,
       .blastLow = 150,
       .blastTime = 0.08,
       .blastBrightHz = 9500,
       .blastDarkHz = 700,
       .tailGain = 0.65,
       .tailLow = 40,
       .tailHigh = 900,
       .tailTime = 0.45,
       .drive = 2.6,
       .room = {.roomSize = 0.82, .damping = 0.5, .wet = 0.3, .preDelay = 0.02, .scale = 1.4},
       .echo = {.delay = 0.23, .feedback = 0.38, .lowpassHz = 1400, .wet = 0.35}});
}

Signal soldierShot() {
  // The enemy's rifle, heard from down a corridor: duller top, more room, a flatter punch.
  return gunshot(
      {.seed = 404,
       .length = 1.3,
       .crackGain = 0.6,
       .crackHighpass = 1800,
       .crackTime = 0.004,
       .body =
           {.length = 0.4, .startHz = 150, .endHz = 55, .sweepTime = 0.016, .decayTime = 0.07, .drive = 2.0},
       .bodyGain = 0.9,
       .blastGain = 0.9,
       .blastLow = 300,
       .blastTime = 0.045,
       .blastBrightHz = 6000,
       .blastDarkHz = 1000,
       .tailGain = 0.55,
       .tailLow = 60,
       .tailHigh = 1300,
       .tailTime = 0.22,
       .actionAt = 0.06,
       .actionGain = 0.1,
       .drive = 2.0,
       .distanceLowpassHz = 4500,
       .room = {.roomSize = 0.75, .damping = 0.55, .wet = 0.38, .preDelay = 0.03, .scale = 1.2}});
}

Signal pistolReload() {
  SynthRandom random(111);
  Signal s = silence(0.85);
  mixInto(s, click(random, 1.2), 0.00, 0.5f);                // magazine release
  mixInto(s, slide(random, 0.10, 2600, 1600), 0.02, 0.35f);  // magazine drops out
  mixInto(s, slide(random, 0.07, 1500, 2800), 0.30, 0.4f);   // new magazine in
  mixInto(s, clack(random, 1.1), 0.37, 0.9f);                // seated
  mixInto(s, slide(random, 0.05, 2000, 3200), 0.55, 0.45f);  // slide pulled back
  mixInto(s, clack(random, 1.25), 0.61, 1.0f);               // slide snaps forward
  mixInto(s, click(random, 1.5), 0.625, 0.3f);
  return finishMechanical(std::move(s));
}

Signal rifleReload() {
  SynthRandom random(222);
  Signal s = silence(2.2);
  mixInto(s, click(random, 1.0), 0.00, 0.5f);               // magazine catch
  mixInto(s, slide(random, 0.18, 1800, 900), 0.06, 0.45f);  // magazine pulled out
  mixInto(s, click(random, 0.8), 0.24, 0.3f);
  mixInto(s, slide(random, 0.14, 900, 1900), 0.72, 0.45f);  // fresh magazine slid in
  mixInto(s, clack(random, 0.85), 0.86, 1.0f);              // locks into the well
  mixInto(s, click(random, 1.1), 0.90, 0.35f);
  mixInto(s, slide(random, 0.12, 2200, 1400), 1.35, 0.5f);  // charging handle back
  mixInto(s, click(random, 0.9), 1.47, 0.6f);
  mixInto(s, slide(random, 0.04, 1400, 2600), 1.58, 0.5f);  // released: bolt slams home
  mixInto(s, clack(random, 0.95), 1.62, 1.0f);
  mixInto(s, click(random, 1.3), 1.635, 0.4f);
  return finishMechanical(std::move(s));
}

Signal sniperReload() {
  SynthRandom random(333);
  Signal s = silence(2.0);
  mixInto(s, click(random, 0.9), 0.00, 0.6f);               // bolt handle lifted
  mixInto(s, slide(random, 0.20, 1300, 2400), 0.07, 0.5f);  // bolt drawn back
  mixInto(s, clack(random, 1.0), 0.27, 0.7f);               // stops at the rear
  mixInto(s, click(random, 1.1), 0.55, 0.45f);              // magazine release
  mixInto(s, slide(random, 0.15, 1700, 1000), 0.58, 0.4f);  // magazine out
  mixInto(s, slide(random, 0.12, 1000, 1800), 1.00, 0.4f);  // magazine in
  mixInto(s, clack(random, 0.8), 1.12, 0.9f);
  mixInto(s, slide(random, 0.16, 2400, 1400), 1.45, 0.5f);  // bolt pushed forward
  mixInto(s, clack(random, 0.9), 1.61, 0.8f);
  mixInto(s, click(random, 0.75), 1.74, 0.8f);  // handle turned down: locked
  return finishMechanical(std::move(s));
}

Signal sniperBolt() {
  SynthRandom random(334);
  Signal s = silence(0.75);
  mixInto(s, click(random, 0.9), 0.00, 0.6f);
  mixInto(s, slide(random, 0.13, 1300, 2500), 0.05, 0.55f);
  mixInto(s, clack(random, 1.0), 0.18, 0.6f);
  mixInto(s, slide(random, 0.11, 2500, 1400), 0.30, 0.55f);
  mixInto(s, clack(random, 0.9), 0.41, 0.8f);
  mixInto(s, click(random, 0.75), 0.50, 0.8f);
  return finishMechanical(std::move(s));
}

Signal emptyClick() {
  SynthRandom random(444);
  Signal s = silence(0.18);
  mixInto(s, click(random, 1.5), 0.0, 0.5f);     // trigger breaks
  mixInto(s, click(random, 1.05), 0.014, 1.0f);  // hammer falls on nothing
  saturate(s, 1.0);
  applyReverb(s, {.roomSize = 0.2, .damping = 0.7, .wet = 0.05, .preDelay = 0.003});
  removeDcOffset(s);
  fadeOut(s, 0.04);
  return s;
}

Signal grenadeBounceGround() {
  // A steel canister hitting packed floor: the floor swallows the ring; dull knock and grit.
  SynthRandom random(505);
  Signal s = modalImpact(
      random,
      {{1850, 0.030, 0.35}, {2930, 0.022, 0.25}, {4210, 0.016, 0.18}, {5600, 0.012, 0.1}, {760, 0.04, 0.3}},
      0.4, 0.6);
  mixInto(s, thump({.length = 0.12, .startHz = 230, .endHz = 110, .sweepTime = 0.008, .decayTime = 0.02}),
          0.0, 0.9f);
  mixInto(s,
          crackle(random,
                  {.length = 0.08, .density = {{0.0, 2500.0}, {0.06, 0.0}}, .lowHz = 1200, .highHz = 6000}),
          0.0, 1.2f);
  applyLowpass(s, 7000);
  applyReverb(s, {.roomSize = 0.45, .damping = 0.5, .wet = 0.12, .preDelay = 0.008});
  removeDcOffset(s);
  fadeOut(s, 0.1);
  return s;
}

Signal grenadeBounceWall() {
  // Off a stone wall: a harder, brighter clank that rings and slaps back from the corridor.
  SynthRandom random(506);
  Signal s = modalImpact(
      random,
      {{2300, 0.07, 0.4}, {3650, 0.05, 0.3}, {5200, 0.035, 0.22}, {7400, 0.02, 0.14}, {1150, 0.06, 0.25}},
      0.45, 1.0);
  mixInto(s, thump({.length = 0.08, .startHz = 380, .endHz = 200, .sweepTime = 0.005, .decayTime = 0.012}),
          0.0, 0.6f);
  mixInto(s,
          crackle(random,
                  {.length = 0.03, .density = {{0.0, 3000.0}, {0.02, 0.0}}, .lowHz = 3000, .highHz = 9000}),
          0.0, 0.8f);
  applyEcho(s, {.delay = 0.045, .feedback = 0.2, .lowpassHz = 3500, .wet = 0.22});
  applyReverb(s, {.roomSize = 0.5, .damping = 0.4, .wet = 0.15, .preDelay = 0.006});
  removeDcOffset(s);
  fadeOut(s, 0.1);
  return s;
}

Signal explosion() {
  SynthRandom random(606);
  const double length = 5.0;
  Signal s = silence(length);
  // Detonation crack.
  mixInto(s,
          bandNoise(random, {.length = 0.06,
                             .amplitude = {{0.0, 1.0}, {0.008, 0.3}, {0.05, 0.0}},
                             .highpassHz = {{0.0, 900.0}}}),
          0.0, 1.0f);
  // The boom: a sub-heavy sine falling towards the bottom of hearing.
  mixInto(s,
          thump({.length = 2.0,
                 .startHz = 95,
                 .endHz = 28,
                 .sweepTime = 0.09,
                 .decayTime = 0.45,
                 .attack = 0.002,
                 .drive = 2.5}),
          0.0, 1.3f);
  // Blast wave: broadband, closing from bright to dark over the first second.
  mixInto(s,
          bandNoise(random, {.length = 2.0,
                             .amplitude = {{0.0, 0.0}, {0.003, 1.0}, {0.35, 0.37}, {1.0, 0.08}, {2.0, 0.0}},
                             .highpassHz = {{0.0, 30.0}},
                             .lowpassHz = {{0.0, 6500.0}, {0.25, 1500.0}, {0.9, 300.0}},
                             .resonance = 0.8}),
          0.0, 1.1f);
  // Long rumble rolling through the labyrinth.
  mixInto(s,
          bandNoise(random, {.length = length,
                             .amplitude = {{0.0, 0.0}, {0.06, 1.0}, {1.3, 0.37}, {2.8, 0.12}, {length, 0.0}},
                             .highpassHz = {{0.0, 25.0}},
                             .lowpassHz = {{0.0, 450.0}, {length, 110.0}},
                             .brown = true}),
          0.0, 1.4f);
  // Debris: grit and pebbles raining down for a couple of seconds.
  mixInto(s,
          crackle(random, {.length = 2.2,
                           .density = {{0.0, 0.0}, {0.15, 500.0}, {0.8, 250.0}, {2.2, 0.0}},
                           .lowHz = 1200,
                           .highHz = 6000,
                           .grainDecay = 0.002}),
          0.0, 0.6f);
  for (int pebble = 0; pebble < 10; ++pebble) {
    const double at = random.range(0.3f, 1.9f);
    const double pitch = random.range(0.7f, 1.5f);
    const Signal hit = modalImpact(
        random, {{2100 * pitch, 0.012, 0.4}, {3500 * pitch, 0.008, 0.3}, {5200 * pitch, 0.005, 0.2}}, 0.06,
        0.4);
    mixInto(s, hit, at, static_cast<float>(0.15 * (1.0 - at / 2.5)));
  }
  saturate(s, 1.6);
  applyReverb(s, {.roomSize = 0.86, .damping = 0.6, .wet = 0.3, .preDelay = 0.025, .scale = 1.5});
  removeDcOffset(s);
  fadeOut(s, 0.8);
  return s;
}

Signal sprayHiss() {
  SynthRandom random(707);
  const double length = 1.15;
  Signal s = silence(length);
  // The mixing ball rattles as the can is raised.
  mixInto(s, click(random, 1.3), 0.0, 0.25f);
  mixInto(s, click(random, 1.2), 0.055, 0.2f);
  // The valve opens with a sharp "t", then the pressurised hiss.
  mixInto(s,
          bandNoise(random,
                    {.length = 0.03, .amplitude = {{0.0, 1.0}, {0.02, 0.0}}, .highpassHz = {{0.0, 5000.0}}}),
          0.12, 0.5f);
  Signal hiss = bandNoise(random, {.length = 0.95,
                                   .amplitude = {{0.0, 0.0}, {0.03, 1.0}, {0.75, 0.85}, {0.95, 0.0}},
                                   .highpassHz = {{0.0, 2600.0}},
                                   .lowpassHz = {{0.0, 11500.0}, {0.95, 9000.0}},
                                   .resonance = 1.3});
  // The nozzle flutters a little as the pressure drops.
  OnePole flutterShape;
  flutterShape.setCutoff(25.0);
  for (float& v : hiss) v *= 1.0f + 1.5f * flutterShape.lowpass(random.bipolar());
  mixInto(s, hiss, 0.125, 0.8f);
  applyReverb(s, {.roomSize = 0.4, .damping = 0.5, .wet = 0.08, .preDelay = 0.005});
  removeDcOffset(s);
  fadeOut(s, 0.05);
  return s;
}

}  // namespace engine::sound_synth
