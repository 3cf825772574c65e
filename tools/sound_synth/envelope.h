// Envelope: a curve over time given by breakpoints (time in seconds, value), straight lines in
// between and the end values held outside. Recipes use it for loudness, pitch and filter sweeps;
// `decay` and `attackDecay` cover the exponential shapes of struck and plucked things.
#pragma once

#include <initializer_list>
#include <utility>
#include <vector>

namespace engine::sound_synth {

class Envelope {
 public:
  Envelope() = default;
  // Breakpoints must be given in rising time order.
  Envelope(std::initializer_list<std::pair<double, double>> points) : points_(points) {}
  void add(double time, double value) { points_.emplace_back(time, value); }

  // The curve at `time`; 0 for an envelope without points.
  double value(double time) const;
  // Time of the last breakpoint.
  double end() const { return points_.empty() ? 0.0 : points_.back().first; }

 private:
  std::vector<std::pair<double, double>> points_;
};

// exp(-t / tau) for t >= 0, 0 before: a struck object's ring.
double decay(double t, double tau);
// A straight rise over `attack` seconds, then exp decay with time constant `tau`.
double attackDecay(double t, double attack, double tau);
// Smooth 0 -> 1 step between `start` and `end` (smoothstep), for fades inside a sound.
double smoothRise(double t, double start, double end);

}  // namespace engine::sound_synth
