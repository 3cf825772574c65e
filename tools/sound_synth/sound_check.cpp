#include "tools/sound_synth/sound_check.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

namespace engine::sound_synth {

namespace {
double toDb(double linear) { return linear > 1e-10 ? 20.0 * std::log10(linear) : -200.0; }
}  // namespace

SoundStats measureSound(const Signal& samples, int sampleRate, const CheckLimits& limits) {
  SoundStats stats;
  const size_t n = samples.size();
  stats.seconds = sampleRate > 0 ? static_cast<double>(n) / sampleRate : 0.0;
  stats.peakDb = toDb(peakOf(samples));
  stats.rmsDb = toDb(rmsOf(samples));
  for (float s : samples) {
    if (std::fabs(s) >= limits.fullScale) ++stats.fullScaleSamples;
  }
  if (n < 2) return stats;
  stats.seamStep = std::fabs(samples.front() - samples.back());
  const size_t window = std::min(n - 1, static_cast<size_t>(std::max(1, sampleRate / 20)));
  for (size_t i = 1; i <= window; ++i) {
    stats.nearSeamStep =
        std::max({stats.nearSeamStep, static_cast<double>(std::fabs(samples[i] - samples[i - 1])),
                  static_cast<double>(std::fabs(samples[n - i] - samples[n - i - 1]))});
  }
  return stats;
}

std::string findProblem(const SoundStats& stats, bool loops, const CheckLimits& limits) {
  if (stats.seconds < limits.minSeconds) return "empty";
  if (stats.rmsDb < limits.silentRmsDb) {
    return fmt::format("silent (RMS {:.1f} dBFS, limit {:.1f})", stats.rmsDb, limits.silentRmsDb);
  }
  if (stats.fullScaleSamples > limits.maxFullScaleSamples) {
    return fmt::format("clipped ({} samples at full scale)", stats.fullScaleSamples);
  }
  // A seamless loop crosses its seam like any other pair of neighbouring samples; a seam that
  // jumps clearly further than the sound does around it is a click every time the loop comes
  // round. (The small floor keeps near-silent ends from failing on rounding alone.)
  if (loops && stats.seamStep > std::max(stats.nearSeamStep * limits.seamTolerance, 2e-3)) {
    return fmt::format("loop seam clicks (jump {:.4f}, largest step near it {:.4f})", stats.seamStep,
                       stats.nearSeamStep);
  }
  return {};
}

}  // namespace engine::sound_synth
