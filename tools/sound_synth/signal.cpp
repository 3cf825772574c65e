/*
 * Basic operations on sample buffers: times in seconds become sample counts, sources are added
 * into a target, and levels, offset and sample rate are adjusted. One-shot sounds are mixed into a
 * buffer that grows to fit. Loops keep a fixed length: sources wrap round the end, pitches are
 * tuned to the period, and stateful effects run over repeated copies.
 */
#include "tools/sound_synth/signal.h"

#include <algorithm>
#include <cmath>

namespace engine::sound_synth {

int samplesFor(double seconds) {
  // Written as a negated test so that NaN also gives 0, along with zero and negative times.
  if (!(seconds > 0.0)) return 0;
  return static_cast<int>(std::lround(seconds * kSampleRate));
}

double secondsOf(const Signal& signal) { return static_cast<double>(signal.size()) / kSampleRate; }

Signal silence(double seconds) { return Signal(static_cast<size_t>(samplesFor(seconds)), 0.0f); }

void mixInto(Signal& target, const Signal& source, double atSeconds, float gain) {
  const size_t start = static_cast<size_t>(samplesFor(atSeconds));
  if (target.size() < start + source.size()) target.resize(start + source.size(), 0.0f);
  for (size_t i = 0; i < source.size(); ++i) target[start + i] += source[i] * gain;
}

void mixIntoWrapped(Signal& target, const Signal& source, double atSeconds, float gain) {
  if (target.empty()) return;
  const size_t n = target.size();
  // A source may cross the end or even outlast the target, piling up on itself: 10 s placed at 24
  // s in a 32 s loop puts its last 2 s at the start.
  size_t at = static_cast<size_t>(samplesFor(atSeconds)) % n;
  for (size_t i = 0; i < source.size(); ++i) {
    target[at] += source[i] * gain;
    if (++at == n) at = 0;
  }
}

void applyGain(Signal& signal, float gain) {
  for (float& s : signal) s *= gain;
}

void fadeIn(Signal& signal, double seconds) {
  const size_t n = std::min(signal.size(), static_cast<size_t>(samplesFor(seconds)));
  for (size_t i = 0; i < n; ++i) signal[i] *= static_cast<float>(i) / static_cast<float>(n);
}

void fadeOut(Signal& signal, double seconds) {
  const size_t n = std::min(signal.size(), static_cast<size_t>(samplesFor(seconds)));
  const size_t first = signal.size() - n;
  for (size_t i = 0; i < n; ++i) {
    // Reaches exactly zero on the last sample: with n = 4 the factors are 0.75, 0.5, 0.25 and 0.
    signal[first + i] *= static_cast<float>(n - 1 - i) / static_cast<float>(n);
  }
}

float peakOf(const Signal& signal) {
  float peak = 0.0f;
  for (float s : signal) peak = std::max(peak, std::fabs(s));
  return peak;
}

double rmsOf(const Signal& signal) {
  if (signal.empty()) return 0.0;
  double sum = 0.0;
  for (float s : signal) sum += static_cast<double>(s) * s;
  return std::sqrt(sum / static_cast<double>(signal.size()));
}

void normalisePeak(Signal& signal, double peakDb) {
  const float peak = peakOf(signal);
  // Silence has no peak to scale from and would divide by zero.
  if (peak <= 0.0f) return;
  applyGain(signal, static_cast<float>(std::pow(10.0, peakDb / 20.0) / peak));
}

void removeDcOffset(Signal& signal) {
  // One-pole high-pass: y = x - x1 + r*y1, corner near 20 Hz.
  const double r = std::exp(-kTwoPi * 20.0 / kSampleRate);
  double x1 = 0.0, y1 = 0.0;
  for (float& s : signal) {
    const double y = s - x1 + r * y1;
    x1 = s;
    y1 = y;
    s = static_cast<float>(y);
  }
}

double loopHz(double hz, double periodSeconds) {
  // Uses the rounded sample count, not the seconds, so the cycles fit the actual buffer.
  const double samples = samplesFor(periodSeconds);
  if (samples <= 0.0) return hz;
  // 36.71 Hz over 30 s is 1101.3 cycles, rounded to 1101, or 36.70 Hz. The minimum of one cycle
  // keeps very low pitches from becoming 0 Hz.
  const double cycles = std::max(1.0, std::round(hz * samples / kSampleRate));
  return cycles * kSampleRate / samples;
}

Signal halveSampleRate(const Signal& signal, bool loops) {
  // Blackman-windowed sinc, cutoff 10 kHz: flat through the music's range, and well down by the
  // new Nyquist frequency (11.025 kHz) so nothing folds back.
  constexpr int kHalfTaps = 48;
  const double cutoff = 10000.0 / kSampleRate;
  std::vector<double> taps(2 * kHalfTaps + 1);
  double sum = 0.0;
  for (int k = -kHalfTaps; k <= kHalfTaps; ++k) {
    const double x = kTwoPi * cutoff * k;
    const double sinc = k == 0 ? 1.0 : std::sin(x) / x;
    const double w = static_cast<double>(k + kHalfTaps) / (2 * kHalfTaps);
    const double blackman = 0.42 - 0.5 * std::cos(kTwoPi * w) + 0.08 * std::cos(2 * kTwoPi * w);
    taps[static_cast<size_t>(k + kHalfTaps)] = sinc * blackman;
    sum += sinc * blackman;
  }
  // Makes the taps add up to 1, so filtering leaves the level of low frequencies unchanged.
  for (double& t : taps) t /= sum;

  const long n = static_cast<long>(signal.size());
  Signal out(signal.size() / 2);
  for (size_t o = 0; o < out.size(); ++o) {
    const long centre = static_cast<long>(o) * 2;
    double acc = 0.0;
    for (int k = -kHalfTaps; k <= kHalfTaps; ++k) {
      long at = centre + k;
      if (loops) {
        // C++ remainders keep the sign, hence the second step: with n = 10, index -3 becomes 7.
        at = ((at % n) + n) % n;
      } else if (at < 0 || at >= n) {
        continue;
      }
      acc += taps[static_cast<size_t>(k + kHalfTaps)] * signal[static_cast<size_t>(at)];
    }
    out[o] = static_cast<float>(acc);
  }
  return out;
}

// The earlier copies let filters, echoes and reverb settle, so the last one begins with the tail
// of the one before it. A single pass gives no such run-in.
Signal processAsLoop(const Signal& period, const std::function<void(Signal&)>& effect, int passes) {
  if (period.empty() || passes < 1) return period;
  Signal tiled;
  tiled.reserve(period.size() * static_cast<size_t>(passes));
  for (int p = 0; p < passes; ++p) tiled.insert(tiled.end(), period.begin(), period.end());
  effect(tiled);
  // Takes the final period by counting back from the end, so the effect must keep the buffer's
  // length or the cut no longer lines up with the loop.
  return Signal(tiled.end() - static_cast<std::ptrdiff_t>(period.size()), tiled.end());
}

}  // namespace engine::sound_synth
