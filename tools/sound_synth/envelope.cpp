/*
 * Evaluates breakpoint curves by a linear search for the segment holding the time, and gives
 * closed formulas for decays and smooth steps.
 */
#include "tools/sound_synth/envelope.h"

#include <cmath>

namespace engine::sound_synth {

double Envelope::value(double time) const {
  if (points_.empty()) return 0.0;
  if (time <= points_.front().first) return points_.front().second;
  for (size_t i = 1; i < points_.size(); ++i) {
    const auto& [t1, v1] = points_[i];
    // Two points at one time make a jump: that exact time gives the first value, and later times
    // run on from the second.
    if (time <= t1) {
      const auto& [t0, v0] = points_[i - 1];
      if (t1 <= t0) return v1;
      return v0 + (v1 - v0) * (time - t0) / (t1 - t0);
    }
  }
  return points_.back().second;
}

double decay(double t, double tau) {
  if (t < 0.0) return 0.0;
  return std::exp(-t / tau);
}

double attackDecay(double t, double attack, double tau) {
  if (t < 0.0) return 0.0;
  // A zero attack skips this line, so nothing is divided by zero and the curve starts at 1.
  if (t < attack) return t / attack;
  return std::exp(-(t - attack) / tau);
}

double smoothRise(double t, double start, double end) {
  if (t <= start) return 0.0;
  if (t >= end) return 1.0;
  const double x = (t - start) / (end - start);
  return x * x * (3.0 - 2.0 * x);
}

}  // namespace engine::sound_synth
