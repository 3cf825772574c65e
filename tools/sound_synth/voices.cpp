#include "tools/sound_synth/voices.h"

#include <algorithm>
#include <cmath>

#include "tools/sound_synth/filters.h"
#include "tools/sound_synth/oscillator.h"

namespace engine::sound_synth {

Signal thump(const ThumpSettings& s) {
  Signal out = silence(s.length);
  Oscillator osc;
  const double norm = s.drive > 0.0 ? 1.0 / std::tanh(s.drive) : 1.0;
  for (size_t i = 0; i < out.size(); ++i) {
    const double t = timeOf(static_cast<int>(i));
    const double hz = s.endHz + (s.startHz - s.endHz) * std::exp(-t / s.sweepTime);
    const double rise = s.attack > 0.0 ? std::min(1.0, t / s.attack) : 1.0;
    double v = osc.sine(hz) * rise * std::exp(-t / s.decayTime);
    if (s.drive > 0.0) v = std::tanh(s.drive * v) * norm;
    out[i] = static_cast<float>(v);
  }
  return out;
}

Signal bandNoise(SynthRandom& random, const BandNoiseSettings& s) {
  Signal out = silence(s.length);
  StateVariableFilter high, lowA, lowB;
  double brownState = 0.0;
  for (size_t i = 0; i < out.size(); ++i) {
    const double t = timeOf(static_cast<int>(i));
    double n = random.bipolar();
    if (s.brown) {
      // Leaky integration: -6 dB/octave, gain-matched so the level stays comparable to white.
      brownState = brownState * 0.995 + n * 0.1;
      n = brownState;
    }
    // Moving filters are re-tuned every 8 samples: smooth enough, and cheap for long drones.
    if ((i & 7u) == 0) {
      high.set(s.highpassHz.value(t), 0.707);
      const double lowHz = s.lowpassHz.value(t);
      lowA.set(lowHz, 0.707);
      lowB.set(lowHz, s.resonance);
    }
    const float banded = lowB.lowpass(lowA.lowpass(high.highpass(static_cast<float>(n))));
    out[i] = static_cast<float>(banded * s.amplitude.value(t));
  }
  return out;
}

Signal modalImpact(SynthRandom& random, const std::vector<Mode>& modes, double length, double strikeNoise) {
  Signal out = silence(length);
  for (const Mode& mode : modes) {
    const double step = kTwoPi * mode.hz / kSampleRate;
    // A real struck mode starts at zero displacement; a small random detune keeps two impacts
    // of the same object from sounding like a sample played twice.
    const double detune = 1.0 + random.bipolar() * 0.004;
    for (size_t i = 0; i < out.size(); ++i) {
      const double t = timeOf(static_cast<int>(i));
      out[i] += static_cast<float>(mode.gain * std::exp(-t / mode.decayTime) *
                                   std::sin(step * detune * static_cast<double>(i)));
    }
  }
  // The strike itself: about a millisecond of bright noise.
  StateVariableFilter bright;
  bright.set(2500.0, 0.707);
  const size_t clickLength = std::min(out.size(), static_cast<size_t>(samplesFor(0.004)));
  for (size_t i = 0; i < clickLength; ++i) {
    const double t = timeOf(static_cast<int>(i));
    out[i] += static_cast<float>(strikeNoise * bright.highpass(random.bipolar()) * std::exp(-t / 0.0007));
  }
  // Long-ringing modes may still sound at the end of the buffer: let them go quietly.
  fadeOut(out, length * 0.15);
  return out;
}

Signal crackle(SynthRandom& random, const CrackleSettings& s) {
  Signal out = silence(s.length);
  const double grainFall = std::exp(-1.0 / (s.grainDecay * kSampleRate));
  double grain = 0.0;
  for (size_t i = 0; i < out.size(); ++i) {
    const double t = timeOf(static_cast<int>(i));
    if (random.uniform() < s.density.value(t) / kSampleRate) {
      // Squared uniform: many small grains, a few loud ones, like real grit.
      const double u = random.uniform();
      grain += u * u * s.amplitude.value(t);
    }
    out[i] = static_cast<float>(random.bipolar() * grain);
    grain *= grainFall;
  }
  StateVariableFilter high, low;
  high.set(s.lowHz, 0.707);
  low.set(s.highHz, 0.707);
  for (float& v : out) v = low.lowpass(high.highpass(v));
  return out;
}

Signal creak(SynthRandom& random, const CreakSettings& s) {
  Signal out = silence(s.length);
  std::vector<StateVariableFilter> bodies(s.resonancesHz.size());
  for (size_t r = 0; r < bodies.size(); ++r) bodies[r].set(s.resonancesHz[r], s.q);
  double untilNextSlip = 0.0;
  for (size_t i = 0; i < out.size(); ++i) {
    const double t = timeOf(static_cast<int>(i));
    float excitation = 0.0f;
    untilNextSlip -= 1.0 / kSampleRate;
    if (untilNextSlip <= 0.0) {
      const double rate = std::max(1.0, s.pulseRate.value(t));
      untilNextSlip = (1.0 + s.jitter * random.bipolar()) / rate;
      excitation = static_cast<float>(s.amplitude.value(t) * random.range(0.5f, 1.0f));
    }
    float sum = 0.0f;
    for (size_t r = 0; r < bodies.size(); ++r) {
      // Higher resonances a little quieter, as in a real plank or hinge.
      sum += bodies[r].bandpass(excitation) / static_cast<float>(r + 1);
    }
    out[i] = sum;
  }
  return out;
}

Signal voice(SynthRandom& random, const VoiceSettings& s) {
  Signal out = silence(s.length);
  Oscillator glottis, subharmonic, vibrato;
  OnePole tilt;       // glottal spectrum falls off with frequency
  OnePole wobble;     // smooths the pitch jitter into a slow drift
  OnePole raspShape;  // smooths the noise that modulates a growl
  tilt.setCutoff(900.0);
  wobble.setCutoff(12.0);
  raspShape.setCutoff(70.0);
  StateVariableFilter formants[4];
  const double formantGain[4] = {1.0, 0.7, 0.35, 0.18};
  const double bandwidth[4] = {90.0, 110.0, 160.0, 220.0};
  double formantQ[4] = {1.0, 1.0, 1.0, 1.0};

  for (size_t i = 0; i < out.size(); ++i) {
    const double t = timeOf(static_cast<int>(i));
    const double drift = wobble.lowpass(random.gaussian()) * 6.0 * s.jitter;
    const double vib = vibrato.sine(s.vibratoHz) * s.vibratoDepth;
    const double hz = std::max(20.0, s.pitchHz.value(t) * (1.0 + drift + vib));

    double voiced = tilt.lowpass(glottis.saw(hz)) * 3.0;
    if (s.roughness > 0.0) {
      // Period doubling plus a noisy amplitude rasp: the sound of a strained or huge throat.
      const double sub = subharmonic.square(hz * 0.5);
      const double rasp = raspShape.lowpass(random.bipolar()) * 4.0;
      voiced *= 1.0 + s.roughness * (0.45 * sub + 0.6 * rasp);
    }
    const double breathShare = std::clamp(s.breath.value(t), 0.0, 1.0);
    const double source = voiced * (1.0 - breathShare) + random.bipolar() * breathShare * 0.9;

    if ((i & 7u) == 0) {
      const double b = std::clamp(s.vowelBlend.value(t), 0.0, 1.0);
      const double f[4] = {s.from.f1 + (s.to.f1 - s.from.f1) * b, s.from.f2 + (s.to.f2 - s.from.f2) * b,
                           s.from.f3 + (s.to.f3 - s.from.f3) * b, s.from.f4 + (s.to.f4 - s.from.f4) * b};
      for (int k = 0; k < 4; ++k) {
        const double centre = f[k] * s.formantScale;
        formantQ[k] = std::max(0.7, centre / (bandwidth[k] * std::sqrt(s.formantScale)));
        formants[k].set(centre, formantQ[k]);
      }
    }
    double shaped = 0.0;
    for (int k = 0; k < 4; ++k) {
      // The band output peaks at Q; dividing by Q gives every formant unit gain at its centre.
      shaped += formantGain[k] * formants[k].bandpass(static_cast<float>(source)) / formantQ[k];
    }
    out[i] = static_cast<float>(shaped * s.amplitude.value(t));
  }
  return out;
}

}  // namespace engine::sound_synth
