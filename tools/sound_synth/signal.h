// Signal: a mono block of float samples at the synthesiser's one sample rate, plus the small
// operations every sound recipe needs (placing one sound inside another, gain, fades, peak
// normalising, and turning a block into a seamless loop). Pure functions on values; nothing here
// keeps state between calls, so recipes stay deterministic.
#pragma once

#include <functional>
#include <vector>

namespace engine::sound_synth {

// Every sound is made and written at this rate: high enough for crisp gun cracks.
inline constexpr int kSampleRate = 44100;
inline constexpr double kTwoPi = 6.283185307179586476925;

using Signal = std::vector<float>;

// Whole samples in `seconds` (rounded to the nearest sample, never negative).
int samplesFor(double seconds);
// Length of `signal` in seconds.
double secondsOf(const Signal& signal);
// A silent signal `seconds` long.
Signal silence(double seconds);
// Time in seconds of sample index `i`.
inline double timeOf(int i) { return static_cast<double>(i) / kSampleRate; }

// Adds `source` × `gain` into `target` starting at `atSeconds`, growing `target` when the source
// runs past its end.
void mixInto(Signal& target, const Signal& source, double atSeconds, float gain = 1.0f);
// Adds `source` × `gain` into `target` at `atSeconds`, wrapping around the end of `target`: what a
// loop hears when an event near its end rings on into the next pass.
void mixIntoWrapped(Signal& target, const Signal& source, double atSeconds, float gain = 1.0f);

void applyGain(Signal& signal, float gain);
// Linear fades over the first / last `seconds` (clamped to the signal length).
void fadeIn(Signal& signal, double seconds);
void fadeOut(Signal& signal, double seconds);
// Largest absolute sample value; 0 for an empty signal.
float peakOf(const Signal& signal);
// Root mean square over the whole signal; 0 for an empty signal.
double rmsOf(const Signal& signal);
// Scales the signal so that its peak sits at `peakDb` dBFS (a silent signal is left as it is).
void normalisePeak(Signal& signal, double peakDb = -1.0);
// Removes the offset a lopsided waveform leaves, with a gentle 20 Hz high-pass.
void removeDcOffset(Signal& signal);

// The frequency nearest `hz` that fits a whole number of cycles (at least one) into a loop of
// `periodSeconds`, so a drone at that pitch joins its own start without a phase jump.
double loopHz(double hz, double periodSeconds);

// The same sound at half the sample rate (a 10 kHz windowed-sinc low-pass, then every second
// sample). With `loops` the filter wraps around the ends, so a seamless loop stays seamless.
Signal halveSampleRate(const Signal& signal, bool loops);

// Runs a stateful effect over a loop so that the result loops without a seam: the period is
// played `passes` times in a row through the effect and the last pass is kept, so reverb and
// filter tails from the end of the loop already ring into its start.
Signal processAsLoop(const Signal& period, const std::function<void(Signal&)>& effect, int passes = 3);

}  // namespace engine::sound_synth
