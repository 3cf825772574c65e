/*
 * Draws random numbers from a PCG32 generator held in the current engine context and shapes them
 * into ranges, directions and rotations. Every draw advances the same state, so results repeat
 * only if the seed and the order of calls are the same.
 */
#include "engine/core/random.h"

#include "engine/core/engine_context.h"

#include <cmath>

namespace engine {
namespace {

struct Pcg32 {
  uint64_t state = 0x853c49e6748fea9bULL;
  uint64_t inc = 0xda3e39cb94b95bdbULL;
  uint32_t next() {
    uint64_t old = state;
    state = old * 6364136223846793005ULL + inc;
    uint32_t xorshifted = static_cast<uint32_t>(((old >> 18u) ^ old) >> 27u);
    uint32_t rot = static_cast<uint32_t>(old >> 59u);
    // Rotates right by rot; the mask keeps the left shift at 0 rather than 32 when rot is 0.
    return (xorshifted >> rot) | (xorshifted << ((-rot) & 31));
  }
};

// Each run has its own stream: two engines in one process draw independently.
Pcg32& gen() { return EngineContext::current().get<Pcg32>(); }

// Uniform in [0, bound) without modulo bias.
uint32_t bounded(uint32_t bound) {
  // This is 2^32 mod bound. For bound 10 it is 6, so draws 0 to 5 are rejected and the rest split
  // evenly. The bound must not be 0, which range() ensures by returning early on equal bounds.
  uint32_t threshold = (0u - bound) % bound;
  for (;;) {
    uint32_t r = gen().next();
    if (r >= threshold) return r % bound;
  }
}

}  // namespace

void Random::seed(uint64_t seed) {
  Pcg32& g = gen();
  g.state = 0;
  // The increment must be odd for the generator to reach its full period.
  g.inc = (seed << 1u) | 1u;
  g.next();
  g.state += 0x853c49e6748fea9bULL ^ seed;
  g.next();
}

uint32_t Random::nextU32() { return gen().next(); }

int Random::range(int minInclusive, int maxExclusive) {
  if (minInclusive == maxExclusive) return minInclusive;
  if (maxExclusive > minInclusive) {
    // Widened to 64 bits because the span can exceed an int, as from INT_MIN to INT_MAX.
    auto span = static_cast<uint32_t>(static_cast<int64_t>(maxExclusive) - minInclusive);
    return static_cast<int>(minInclusive + static_cast<int64_t>(bounded(span)));
  }
  auto span = static_cast<uint32_t>(static_cast<int64_t>(minInclusive) - maxExclusive);
  // Counts down from the first bound: range(5, 2) has span 3 and gives 5, 4 or 3.
  return static_cast<int>(minInclusive - static_cast<int64_t>(bounded(span)));
}

float Random::value() {
  // 24 random bits over 2^24 - 1 steps, so both 0 and 1 can come out.
  return static_cast<float>(gen().next() >> 8) / 16777215.0f;
}

float Random::range(float minInclusive, float maxInclusive) {
  return minInclusive + (maxInclusive - minInclusive) * value();
}

Vector2 Random::insideUnitCircle() {
  float a = value() * 6.2831853f;
  // The square root spreads points evenly by area; half the radius holds a quarter of them.
  float r = std::sqrt(value());
  return {std::cos(a) * r, std::sin(a) * r};
}

Vector3 Random::onUnitSphere() {
  // Equal slices of height have equal area on a sphere, so a uniform z does not crowd the poles.
  float z = range(-1.0f, 1.0f);
  float a = value() * 6.2831853f;
  float r = std::sqrt(std::max(0.0f, 1.0f - z * z));
  return {r * std::cos(a), r * std::sin(a), z};
}

Vector3 Random::insideUnitSphere() { return onUnitSphere() * std::cbrt(value()); }

Quaternion Random::rotation() {
  return Quaternion::euler(range(0.0f, 360.0f), range(0.0f, 360.0f), range(0.0f, 360.0f));
}

}  // namespace engine
