/*
 * Runs each effect as one pass over the signal, overwriting it sample by sample, with any delay
 * lines and filters living only for that call. The reverb feeds one delayed input to the damped
 * combs side by side, adds up their outputs and sends the sum through the all-passes one after
 * another.
 */
#include "tools/sound_synth/effects.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "tools/sound_synth/filters.h"

namespace engine::sound_synth {

namespace {

// Delay lengths of the classic tuned room at 44.1 kHz: mutually prime-ish so the echoes smear.
constexpr std::array<int, 8> kCombLengths = {1116, 1188, 1277, 1356, 1422, 1491, 1557, 1617};
constexpr std::array<int, 4> kAllpassLengths = {556, 441, 341, 225};

// A ring buffer whose output comes back after `length` samples, smoothed by `store_` and scaled by
// `feedback`. Feedback has to stay below 1 or the tail would not die away. Lengths below 1 are
// raised to 1, so the buffer is never empty.
class DampedComb {
 public:
  explicit DampedComb(int length) : buffer_(static_cast<size_t>(std::max(length, 1)), 0.0f) {}
  float process(float x, float feedback, float damp) {
    const float out = buffer_[index_];
    store_ = out * (1.0f - damp) + store_ * damp;
    buffer_[index_] = x + store_ * feedback;
    if (++index_ == buffer_.size()) index_ = 0;
    return out;
  }

 private:
  std::vector<float> buffer_;
  size_t index_ = 0;
  float store_ = 0.0f;
};

class Allpass {
 public:
  explicit Allpass(int length) : buffer_(static_cast<size_t>(std::max(length, 1)), 0.0f) {}
  float process(float x) {
    const float delayed = buffer_[index_];
    buffer_[index_] = x + delayed * 0.5f;
    if (++index_ == buffer_.size()) index_ = 0;
    return delayed - x;
  }

 private:
  std::vector<float> buffer_;
  size_t index_ = 0;
};

}  // namespace

void applyReverb(Signal& signal, const ReverbSettings& settings) {
  std::vector<DampedComb> combs;
  std::vector<Allpass> allpasses;
  for (int length : kCombLengths) combs.emplace_back(static_cast<int>(length * settings.scale));
  for (int length : kAllpassLengths) {
    allpasses.emplace_back(static_cast<int>(length * settings.scale));
  }
  // Room size 0.6 gives 0.868; the clamp caps feedback at 0.98, which keeps the combs decaying.
  const float feedback = static_cast<float>(0.70 + 0.28 * std::clamp(settings.roomSize, 0.0, 1.0));
  const float damp = static_cast<float>(0.4 * std::clamp(settings.damping, 0.0, 1.0));
  const size_t preDelay = static_cast<size_t>(samplesFor(settings.preDelay));
  std::vector<float> delayLine(preDelay + 1, 0.0f);
  size_t delayIndex = 0;

  for (float& s : signal) {
    delayLine[delayIndex] = s;
    // The slot after the one just written is the oldest, `preDelay` samples back; with no
    // pre-delay the line has one slot and the sample is read straight back.
    const size_t readIndex = (delayIndex + 1) % delayLine.size();
    const float input = delayLine[readIndex] * 0.015f;
    delayIndex = readIndex;

    float wet = 0.0f;
    for (DampedComb& comb : combs) wet += comb.process(input, feedback, damp);
    for (Allpass& allpass : allpasses) wet = allpass.process(wet);
    // The combs are fed at 0.015 each, as in the classic tuning; x3 brings a wet level of 1 to
    // roughly the loudness of the dry sound.
    s = static_cast<float>(s * settings.dry + wet * settings.wet * 3.0);
  }
}

void applyEcho(Signal& signal, const EchoSettings& settings) {
  const size_t length = static_cast<size_t>(std::max(samplesFor(settings.delay), 1));
  std::vector<float> line(length, 0.0f);
  size_t index = 0;
  OnePole tone;
  tone.setCutoff(settings.lowpassHz);
  const float feedback = static_cast<float>(std::clamp(settings.feedback, 0.0, 0.95));
  for (float& s : signal) {
    const float delayed = line[index];
    // The lowpass sits inside the loop, so each round trip darkens the sound again. With wet 0.4
    // and feedback 0.35 the first repeat comes at 0.4 and the second at 0.14, before filtering.
    line[index] = tone.lowpass(s + delayed * feedback);
    if (++index == length) index = 0;
    s += static_cast<float>(delayed * settings.wet);
  }
}

void applyLowpass(Signal& signal, double hz, double q) {
  StateVariableFilter filter;
  filter.set(hz, q);
  for (float& s : signal) s = filter.lowpass(s);
}

void applyHighpass(Signal& signal, double hz, double q) {
  StateVariableFilter filter;
  filter.set(hz, q);
  for (float& s : signal) s = filter.highpass(s);
}

void saturate(Signal& signal, double drive) {
  // Zero drive would divide by tanh(0).
  if (drive <= 0.0) return;
  const double norm = 1.0 / std::tanh(drive);
  for (float& s : signal) s = static_cast<float>(std::tanh(drive * s) * norm);
}

}  // namespace engine::sound_synth
