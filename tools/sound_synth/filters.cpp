/*
 * Works out filter coefficients from a cutoff and runs them one sample at a time over state held
 * in the object. Setting a cutoff leaves that state alone, so it can change in mid-sound.
 */
#include "tools/sound_synth/filters.h"

#include <algorithm>
#include <cmath>

#include "tools/sound_synth/signal.h"

namespace engine::sound_synth {

namespace {
// The upper limit keeps the tangent in StateVariableFilter::set short of its pole at half the
// sample rate.
double clampCutoff(double hz) { return std::clamp(hz, 5.0, kSampleRate * 0.45); }
}  // namespace

void OnePole::setCutoff(double hz) { coefficient_ = 1.0 - std::exp(-kTwoPi * clampCutoff(hz) / kSampleRate); }

float OnePole::lowpass(float x) {
  state_ += coefficient_ * (x - state_);
  return static_cast<float>(state_);
}

void StateVariableFilter::set(double cutoffHz, double q) {
  const double g = std::tan(kTwoPi * 0.5 * clampCutoff(cutoffHz) / kSampleRate);
  k_ = 1.0 / std::max(q, 0.05);
  a1_ = 1.0 / (1.0 + g * (g + k_));
  a2_ = g * a1_;
  a3_ = g * a2_;
}

FilterOutputs StateVariableFilter::process(float x) {
  const double v3 = x - ic2_;
  // v1 becomes the band output and v2 the low one; the high output is the input less v2 and the
  // damped v1.
  const double v1 = a1_ * ic1_ + a2_ * v3;
  const double v2 = ic2_ + a2_ * ic1_ + a3_ * v3;
  ic1_ = 2.0 * v1 - ic1_;
  ic2_ = 2.0 * v2 - ic2_;
  return {static_cast<float>(v2), static_cast<float>(v1), static_cast<float>(x - k_ * v1 - v2)};
}

}  // namespace engine::sound_synth
