// Effects: whole-signal processors applied after a sound's dry layers are mixed.
//  - applyReverb: a mono Schroeder/Moorer room (eight damped combs into four all-passes): the
//    stone corridors of the labyrinth around shots, roars and the music.
//  - applyEcho: a feedback delay with a darkening loop, for distant wall reflections.
//  - applyLowpass / applyHighpass: fixed tone shaping (distance, thinness).
//  - saturate: soft clipping (tanh) that makes transients dense and punchy without hard clips.
// Each call starts from fresh state; the signal is processed in place and keeps its length, so
// a recipe leaves room for the tail it wants.
#pragma once

#include "tools/sound_synth/signal.h"

namespace engine::sound_synth {

struct ReverbSettings {
  double roomSize = 0.6;   // 0..1: tail length (comb feedback 0.70 .. 0.98)
  double damping = 0.4;    // 0..1: how fast the highs die in the tail
  double wet = 0.25;       // level of the reverberant part
  double dry = 1.0;        // level of the direct sound
  double preDelay = 0.01;  // seconds before the first reflection
  double scale = 1.0;      // stretches the delay lines: bigger spaces, sparser early echoes
};
void applyReverb(Signal& signal, const ReverbSettings& settings);

struct EchoSettings {
  double delay = 0.25;      // seconds between repeats
  double feedback = 0.35;   // 0..0.95: level of each repeat relative to the one before
  double lowpassHz = 3000;  // each repeat is darker than the last
  double wet = 0.4;
};
void applyEcho(Signal& signal, const EchoSettings& settings);

// Static 12 dB/octave tone filters over a whole signal (Q 0.707 is flat).
void applyLowpass(Signal& signal, double hz, double q = 0.707);
void applyHighpass(Signal& signal, double hz, double q = 0.707);

// tanh(drive·x) rescaled so that a full-scale input stays full scale.
void saturate(Signal& signal, double drive);

}  // namespace engine::sound_synth
