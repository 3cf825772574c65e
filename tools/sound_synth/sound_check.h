// Sound check: measures a decoded sound (length, peak, RMS, samples at full scale, the step
// across a loop's seam) and judges it against the limits the game's sound set must meet: not
// silent, not clipped, loops without a click where the end meets the start.
// Used by the tool's --check mode and by its tests; pure functions.
#pragma once

#include <string>

#include "tools/sound_synth/signal.h"

namespace engine::sound_synth {

struct SoundStats {
  double seconds = 0.0;
  double peakDb = -200.0;  // dBFS of the largest sample
  double rmsDb = -200.0;   // dBFS of the root mean square
  int fullScaleSamples = 0;
  double seamStep = 0.0;      // |first sample - last sample|: the jump a loop makes at its seam
  double nearSeamStep = 0.0;  // largest neighbour-to-neighbour jump within 50 ms of either end
};

struct CheckLimits {
  double silentRmsDb = -45.0;   // quieter than this over the whole file counts as silent
  float fullScale = 0.999f;     // a sample at or above this magnitude sits at full scale
  int maxFullScaleSamples = 4;  // more than this many counts as clipped
  double minSeconds = 0.02;     // shorter than this counts as empty
  double seamTolerance = 1.5;   // a seam may jump this many times the largest step near it
};

SoundStats measureSound(const Signal& samples, int sampleRate, const CheckLimits& limits = {});

// Empty when the sound passes; otherwise what is wrong with it, in a few words.
std::string findProblem(const SoundStats& stats, bool loops, const CheckLimits& limits = {});

}  // namespace engine::sound_synth
