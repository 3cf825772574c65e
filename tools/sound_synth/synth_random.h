// SynthRandom: the synthesiser's seeded random numbers (splitmix64 seeding, xoshiro128** steps).
// Each recipe makes its own generator from a fixed seed, so a sound comes out bit-identical on
// every run and changing one recipe never changes another. Integer arithmetic only, so the
// sequence is the same on every compiler.
#pragma once

#include <cstdint>

namespace engine::sound_synth {

class SynthRandom {
 public:
  explicit SynthRandom(uint64_t seed);

  uint32_t nextBits();
  // Uniform in [0, 1).
  float uniform();
  // Uniform in [-1, 1).
  float bipolar() { return uniform() * 2.0f - 1.0f; }
  // Uniform in [low, high).
  float range(float low, float high) { return low + (high - low) * uniform(); }
  // Integer in [low, high) (low when the bounds are equal or reversed).
  int rangeInt(int low, int high);
  // Roughly normal, mean 0 and deviation 1 (sum of four uniforms: cheap and bounded).
  float gaussian();

 private:
  uint32_t state_[4];
};

}  // namespace engine::sound_synth
