// Oscillator: one phase accumulator with the classic waveforms. The frequency is passed on every
// sample, so pitch sweeps, vibrato and FM are just changing numbers. The saw and square are
// band-limited (polyBLEP) so low drones and bright snarls do not alias.
#pragma once

namespace engine::sound_synth {

class Oscillator {
 public:
  // Start phase as a fraction of a cycle (0..1).
  explicit Oscillator(double startPhase = 0.0) : phase_(startPhase) {}

  // Each call returns the wave at the current phase, then advances by `hz` for one sample.
  float sine(double hz);
  // Sine with its phase pushed by `phaseOffset` cycles: the carrier of a frequency-modulated pair.
  float sineWithPhaseOffset(double hz, double phaseOffset);
  float saw(double hz);
  float square(double hz, double pulseWidth = 0.5);
  float triangle(double hz);

  double phase() const { return phase_; }

 private:
  void advance(double hz);
  double phase_;
};

}  // namespace engine::sound_synth
