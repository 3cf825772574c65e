// Filters: the small recursive filters the recipes shape noise and oscillators with.
//  - OnePole: 6 dB/octave low/high-pass, for gentle tone control and smoothing.
//  - StateVariableFilter: 12 dB/octave low/band/high-pass (trapezoidal, "TPT" form). It stays
//    stable while its cutoff moves every sample, which swept noise (explosions, whooshes, spray)
//    relies on.
// Each object keeps its own state; make one per voice and feed it samples in order.
#pragma once

namespace engine::sound_synth {

class OnePole {
 public:
  // Corner frequency in Hz (clamped to the audible range the sample rate allows).
  void setCutoff(double hz);
  float lowpass(float x);
  float highpass(float x) { return x - lowpass(x); }

 private:
  double coefficient_ = 1.0;
  double state_ = 0.0;
};

struct FilterOutputs {
  float low;
  float band;
  float high;
};

class StateVariableFilter {
 public:
  // Cutoff in Hz, resonance as Q (0.5 is soft, 0.707 flat, 5+ rings like a resonator).
  void set(double cutoffHz, double q);
  FilterOutputs process(float x);
  float lowpass(float x) { return process(x).low; }
  float bandpass(float x) { return process(x).band; }
  float highpass(float x) { return process(x).high; }

 private:
  double a1_ = 0.0, a2_ = 0.0, a3_ = 0.0, k_ = 1.0;
  double ic1_ = 0.0, ic2_ = 0.0;
};

}  // namespace engine::sound_synth
