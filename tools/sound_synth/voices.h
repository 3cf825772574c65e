// Voices: the physical building blocks the sound recipes are layered from. Each returns a new dry
// signal, starting at time 0, which a recipe places, mixes and sends through effects.
//  - thump: a sine whose pitch falls fast (the body of shots, steps, explosions).
//  - bandNoise: noise through a moving high-pass and low-pass (cracks, hiss, rustle, rumble).
//  - modalImpact: a set of damped sine modes struck by a click (metal, wood, stone resonances).
//  - crackle: sparse random grains (grit under a boot, grass blades, debris, grinding).
//  - creak: an irregular stick-slip pulse train through resonators (hinges, heavy doors).
//  - voice: a formant voice (glottal pulse + breath through vowel formants) for grunts,
//    breathing and monster roars.
// Randomness comes only from the SynthRandom passed in, so the caller's seed fixes the result.
#pragma once

#include <vector>

#include "tools/sound_synth/envelope.h"
#include "tools/sound_synth/signal.h"
#include "tools/sound_synth/synth_random.h"

namespace engine::sound_synth {

struct ThumpSettings {
  double length = 0.3;      // seconds
  double startHz = 160.0;   // pitch at the strike
  double endHz = 50.0;      // pitch it falls to
  double sweepTime = 0.03;  // time constant of the pitch fall, seconds
  double decayTime = 0.08;  // time constant of the loudness decay, seconds
  double attack = 0.001;    // seconds of rise, to avoid a click where none is wanted
  double drive = 0.0;       // soft clipping that adds harmonics (0 = pure sine)
};
Signal thump(const ThumpSettings& settings);

struct BandNoiseSettings {
  double length = 0.2;
  Envelope amplitude{{0.0, 1.0}};
  Envelope highpassHz{{0.0, 20.0}};    // lower edge of the band over time
  Envelope lowpassHz{{0.0, 16000.0}};  // upper edge of the band over time
  double resonance = 0.707;            // Q of the low-pass edge (peaks the band when high)
  bool brown = false;                  // integrate the noise first: deep, rumbly spectrum
};
Signal bandNoise(SynthRandom& random, const BandNoiseSettings& settings);

struct Mode {
  double hz;
  double decayTime;  // seconds (exp time constant)
  double gain;
};
// The click exciting the modes is `strikeNoise` loud and lasts about a millisecond; the last 15%
// of `length` fades out, so a mode that rings longer is never cut off.
Signal modalImpact(SynthRandom& random, const std::vector<Mode>& modes, double length,
                   double strikeNoise = 0.3);

struct CrackleSettings {
  double length = 0.2;
  Envelope density{{0.0, 400.0}};  // grains per second over time
  Envelope amplitude{{0.0, 1.0}};
  double lowHz = 1500.0;  // band the grains ring in
  double highHz = 8000.0;
  double grainDecay = 0.0015;  // seconds each grain rings
};
Signal crackle(SynthRandom& random, const CrackleSettings& settings);

struct CreakSettings {
  double length = 1.0;
  Envelope pulseRate{{0.0, 60.0}};  // stick-slip events per second over time
  Envelope amplitude{{0.0, 1.0}};
  std::vector<double> resonancesHz{420.0, 1150.0, 2300.0};
  double q = 18.0;
  double jitter = 0.3;  // 0..1: how irregular the slips are
};
Signal creak(SynthRandom& random, const CreakSettings& settings);

// Vowel formants in Hz (F1, F2, F3, F4).
struct Vowel {
  double f1, f2, f3, f4;
};
inline constexpr Vowel kVowelA{730, 1090, 2440, 3400};   // "ah"
inline constexpr Vowel kVowelUh{640, 1190, 2390, 3300};  // "uh"
inline constexpr Vowel kVowelO{570, 840, 2410, 3300};    // "oh"
inline constexpr Vowel kVowelU{300, 870, 2240, 3200};    // "oo"
inline constexpr Vowel kVowelE{530, 1840, 2480, 3500};   // "eh"
inline constexpr Vowel kVowelI{270, 2290, 3010, 3700};   // "ee"

struct VoiceSettings {
  double length = 0.5;
  Envelope pitchHz{{0.0, 140.0}};
  Envelope amplitude{{0.0, 1.0}};
  Vowel from = kVowelUh;
  Vowel to = kVowelUh;
  Envelope vowelBlend{{0.0, 0.0}};  // 0 = `from`, 1 = `to`, over time
  double formantScale = 1.0;        // < 1: a bigger throat (monsters), > 1: smaller
  Envelope breath{{0.0, 0.15}};     // share of breath noise (1 = whisper / pure breath)
  double jitter = 0.01;             // random pitch wobble, fraction of the pitch
  double roughness = 0.0;           // 0..1: growl (subharmonic and pulse-rate rasp)
  double vibratoHz = 5.0;
  double vibratoDepth = 0.0;  // fraction of the pitch
};
Signal voice(SynthRandom& random, const VoiceSettings& settings);

}  // namespace engine::sound_synth
