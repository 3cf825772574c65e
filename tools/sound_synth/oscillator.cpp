/*
 * Turns a phase measured in cycles into one waveform sample per call. Each waveform reads the
 * phase first and steps it afterwards, so the first sample falls on the start phase. The saw and
 * square smooth their jumps through a shared correction; the sine and triangle have no jumps and
 * go without.
 */
#include "tools/sound_synth/oscillator.h"

#include <cmath>

#include "tools/sound_synth/signal.h"

namespace engine::sound_synth {

namespace {
// Correction around a step of the naive waveform at phase t (dt = phase step per sample).
double polyBlep(double t, double dt) {
  if (dt <= 0.0) return 0.0;
  if (t < dt) {
    t /= dt;
    // Rises from -1 at the step to 0 one sample later. The saw subtracts it, so at phase 0 its
    // naive -1 becomes 0, the middle of the jump.
    return t + t - t * t - 1.0;
  }
  if (t > 1.0 - dt) {
    t = (t - 1.0) / dt;
    return t * t + t + t + 1.0;
  }
  return 0.0;
}
double wrap01(double p) { return p - std::floor(p); }
}  // namespace

void Oscillator::advance(double hz) { phase_ = wrap01(phase_ + hz / kSampleRate); }

float Oscillator::sine(double hz) {
  const double v = std::sin(kTwoPi * phase_);
  advance(hz);
  return static_cast<float>(v);
}

float Oscillator::sineWithPhaseOffset(double hz, double phaseOffset) {
  const double v = std::sin(kTwoPi * (phase_ + phaseOffset));
  advance(hz);
  return static_cast<float>(v);
}

float Oscillator::saw(double hz) {
  const double dt = std::fabs(hz) / kSampleRate;
  const double v = 2.0 * phase_ - 1.0 - polyBlep(phase_, dt);
  advance(hz);
  return static_cast<float>(v);
}

float Oscillator::square(double hz, double pulseWidth) {
  const double dt = std::fabs(hz) / kSampleRate;
  double v = phase_ < pulseWidth ? 1.0 : -1.0;
  v += polyBlep(phase_, dt);
  // Shifts the phase so the falling edge sits at 0, where polyBlep expects a step: with pulseWidth
  // 0.25, phase 0.25 gives wrap01(1.0) = 0.
  v -= polyBlep(wrap01(phase_ + 1.0 - pulseWidth), dt);
  advance(hz);
  return static_cast<float>(v);
}

float Oscillator::triangle(double hz) {
  const double v = 1.0 - 4.0 * std::fabs(phase_ - 0.5);
  advance(hz);
  return static_cast<float>(v);
}

}  // namespace engine::sound_synth
