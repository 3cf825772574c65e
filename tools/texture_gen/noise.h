// Tileable noise for the texture generator: gradient (Perlin) and value noise, fractal sums
// (fBm, ridged, turbulence), cellular (Worley) noise and domain warping, plus a small seeded
// random generator for placing features. Every function here is periodic with period 1 in
// texture coordinates (u, v), so a texture built only from them repeats without a seam.
//
// Called by the texture recipes while they fill images. All functions are pure and
// thread-safe; the results depend only on the arguments (fixed seeds give the same bytes on
// every run), so nothing here may use std:: random distributions, whose output differs between
// standard libraries.
#pragma once

#include <cstdint>

namespace engine::texgen {

// A 32-bit integer hash of a lattice point and a seed; well mixed in every bit.
uint32_t hashCell(int x, int y, uint32_t seed);
// The same hash mapped to [0, 1).
float hashUnit(int x, int y, uint32_t seed);

// Gradient noise on an integer lattice that repeats every periodX cells in x and periodY in y.
// x and y are in lattice units. Result is roughly in [-1, 1], zero at lattice points.
float gradientNoise(float x, float y, int periodX, int periodY, uint32_t seed);
// Value noise on the same kind of lattice; result in [-1, 1].
float valueNoise(float x, float y, int periodX, int periodY, uint32_t seed);

// Parameters of a fractal sum. frequency is the number of lattice cells across the texture in
// the first octave (times stretchX / stretchY per axis, which makes streaks or grain); each
// further octave doubles it and multiplies the amplitude by gain.
struct Fbm {
  int frequency = 4;
  int octaves = 5;
  float gain = 0.5f;
  uint32_t seed = 1;
  int stretchX = 1;
  int stretchY = 1;
  bool valueLattice = false;  // value noise instead of gradient noise (blockier, cheaper)
};

// Fractal Brownian motion at texture coordinates (u, v); roughly [-1, 1].
float fbm(float u, float v, const Fbm& params);
// Ridged multifractal: sharp crests where the base noise crosses zero; [0, 1].
float ridged(float u, float v, const Fbm& params);
// Sum of absolute octaves: billowy, cloud-like; [0, 1].
float turbulence(float u, float v, const Fbm& params);

// Distances from (u, v) to the nearest and second-nearest feature points of a jittered grid of
// cells x cells, in cell units, with the nearest point's cell id and its position (texture units).
struct Worley {
  float f1 = 0.0f;
  float f2 = 0.0f;
  uint32_t id = 0;
  float pointU = 0.0f;
  float pointV = 0.0f;
};
// jitter 0 puts every point at its cell centre, 1 anywhere in its cell.
Worley worley(float u, float v, int cells, uint32_t seed, float jitter = 1.0f);

// Offsets (u, v) by fBm in both axes; amount is in texture units. Keeps tiling.
struct Warped {
  float u;
  float v;
};
Warped domainWarp(float u, float v, float amount, const Fbm& params);

// Shortest signed difference a - b on the unit torus, in [-0.5, 0.5).
float wrapDelta(float a, float b);
// Distance between two points on the unit torus (square textures).
float wrapDistance(float u0, float v0, float u1, float v1);
// Distance from (u, v) to the segment (u0, v0)-(u1, v1) on the unit torus (the segment is
// taken where it lies nearest the point; segments shorter than half the texture).
float wrapSegmentDistance(float u, float v, float u0, float v0, float u1, float v1);

// A small permuted congruential generator (PCG32) for feature placement.
class Rng {
 public:
  explicit Rng(uint64_t seed);
  uint32_t next();
  // Uniform in [0, 1).
  float unit();
  // Uniform in [lo, hi).
  float range(float lo, float hi);
  // Uniform integer in [0, count); 0 when count <= 0.
  int below(int count);
  // True with the given probability.
  bool chance(float probability);

 private:
  uint64_t state_;
  uint64_t increment_;
};

}  // namespace engine::texgen
