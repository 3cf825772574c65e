/*
 * Expands a 64-bit seed into four state words and steps them to produce random bits, from which
 * the other draws are derived. Every draw advances the shared state, so adding, removing or
 * reordering calls in a recipe changes all its later values.
 */
#include "tools/sound_synth/synth_random.h"

namespace engine::sound_synth {

namespace {
uint64_t splitMix64(uint64_t& x) {
  uint64_t z = (x += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}
// `k` must lie between 1 and 31; 0 would shift by 32, which is undefined.
uint32_t rotl(uint32_t x, int k) { return (x << k) | (x >> (32 - k)); }
}  // namespace

SynthRandom::SynthRandom(uint64_t seed) {
  const uint64_t a = splitMix64(seed);
  const uint64_t b = splitMix64(seed);
  state_[0] = static_cast<uint32_t>(a);
  state_[1] = static_cast<uint32_t>(a >> 32);
  state_[2] = static_cast<uint32_t>(b);
  state_[3] = static_cast<uint32_t>(b >> 32) | 1u;  // never the all-zero state
}

uint32_t SynthRandom::nextBits() {
  const uint32_t result = rotl(state_[1] * 5u, 7) * 9u;
  // Saved before state_[1] is overwritten below; the order of these steps defines the sequence.
  const uint32_t t = state_[1] << 9;
  state_[2] ^= state_[0];
  state_[3] ^= state_[1];
  state_[1] ^= state_[2];
  state_[0] ^= state_[3];
  state_[2] ^= t;
  state_[3] = rotl(state_[3], 11);
  return result;
}

float SynthRandom::uniform() {
  // 24 random bits: every value is exactly representable as a float.
  return static_cast<float>(nextBits() >> 8) * (1.0f / 16777216.0f);
}

int SynthRandom::rangeInt(int low, int high) {
  // Returns without drawing, so the sequence does not advance.
  if (high <= low) return low;
  return low + static_cast<int>(nextBits() % static_cast<uint32_t>(high - low));
}

float SynthRandom::gaussian() {
  // Sum of four uniforms has variance 4/12; scale to deviation 1.
  const float sum = uniform() + uniform() + uniform() + uniform() - 2.0f;
  // The factor is the square root of 3, so results stay within about ±3.46.
  return sum * 1.7320508f;
}

}  // namespace engine::sound_synth
