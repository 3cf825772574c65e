/*
 * Turns texture coordinates into repeatable noise by hashing integer lattice points instead of
 * storing tables. The fractal sums scale (u, v) to a lattice once per octave, and the lattice
 * indices are wrapped to that octave's period before hashing, which makes opposite edges match.
 * The cellular noise wraps its cells the same way, while the distance helpers wrap coordinate
 * differences instead. Only the random generator at the end keeps state, so its results depend on
 * the order of calls.
 */
#include "tools/texture_gen/noise.h"

#include <algorithm>
#include <cmath>

namespace engine::texgen {
namespace {

// The % operator keeps the sign of i, so negative remainders are shifted up: with period 4, -1
// becomes 3 and 4 becomes 0. A period of zero or less leaves the lattice unwrapped.
int wrapIndex(int i, int period) {
  if (period <= 0) return i;
  const int m = i % period;
  return m < 0 ? m + period : m;
}

// Quintic fade: continuous second derivative, so normal maps made from the noise show no
// lattice creases.
float fade(float t) { return t * t * t * (t * (t * 6.0f - 15.0f) + 10.0f); }

float lerp(float a, float b, float t) { return a + (b - a) * t; }

// Sixteen evenly spread unit gradients (cos/sin of k * 22.5 degrees), written out so that no
// run depends on the maths library for them.
constexpr float kGradients[16][2] = {
    {1.0f, 0.0f},  {0.92387953f, 0.38268343f},   {0.70710678f, 0.70710678f},   {0.38268343f, 0.92387953f},
    {0.0f, 1.0f},  {-0.38268343f, 0.92387953f},  {-0.70710678f, 0.70710678f},  {-0.92387953f, 0.38268343f},
    {-1.0f, 0.0f}, {-0.92387953f, -0.38268343f}, {-0.70710678f, -0.70710678f}, {-0.38268343f, -0.92387953f},
    {0.0f, -1.0f}, {0.38268343f, -0.92387953f},  {0.70710678f, -0.70710678f},  {0.92387953f, -0.38268343f}};

// Gives each octave its own lattice values; with a shared seed, the octaves would repeat the same
// pattern at different scales.
uint32_t octaveSeed(uint32_t seed, int octave) { return hashCell(octave, 0x5bd1e995, seed); }

}  // namespace

// The casts to unsigned make negative coordinates and overflowing products wrap modulo 2^32, which
// is well defined. Changing a constant or shift here changes all noise built on this hash.
uint32_t hashCell(int x, int y, uint32_t seed) {
  // Two rounds of a murmur-style finaliser over the packed inputs.
  uint32_t h = static_cast<uint32_t>(x) * 0x8da6b343u;
  h ^= static_cast<uint32_t>(y) * 0xd8163841u;
  h ^= seed * 0xcb1ab31fu;
  h ^= h >> 16;
  h *= 0x7feb352du;
  h ^= h >> 15;
  h *= 0x846ca68bu;
  h ^= h >> 16;
  return h;
}

float hashUnit(int x, int y, uint32_t seed) {
  // The top 24 bits fit a float exactly, so the largest result is 16777215/16777216 and never
  // rounds up to 1.
  return static_cast<float>(hashCell(x, y, seed) >> 8) * (1.0f / 16777216.0f);
}

float gradientNoise(float x, float y, int periodX, int periodY, uint32_t seed) {
  // Rounding down rather than toward zero keeps dx and dy in [0, 1) for negative coordinates too:
  // -0.25 lies in cell -1 at offset 0.75.
  const float fx0 = std::floor(x);
  const float fy0 = std::floor(y);
  const int ix = static_cast<int>(fx0);
  const int iy = static_cast<int>(fy0);
  const float dx = x - fx0;
  const float dy = y - fy0;
  auto corner = [&](int cx, int cy, float ox, float oy) {
    // Only the hashed index wraps; the offsets stay relative to the real corner, so the slope
    // carries on smoothly across the seam.
    const uint32_t h = hashCell(wrapIndex(ix + cx, periodX), wrapIndex(iy + cy, periodY), seed);
    const float* g = kGradients[h & 15u];
    return g[0] * ox + g[1] * oy;
  };
  const float n00 = corner(0, 0, dx, dy);
  const float n10 = corner(1, 0, dx - 1.0f, dy);
  const float n01 = corner(0, 1, dx, dy - 1.0f);
  const float n11 = corner(1, 1, dx - 1.0f, dy - 1.0f);
  const float sx = fade(dx);
  const float sy = fade(dy);
  // 2D gradient noise peaks near +-0.7; scale it so fractal sums use the full range.
  return lerp(lerp(n00, n10, sx), lerp(n01, n11, sx), sy) * 1.4142135f;
}

float valueNoise(float x, float y, int periodX, int periodY, uint32_t seed) {
  const float fx0 = std::floor(x);
  const float fy0 = std::floor(y);
  const int ix = static_cast<int>(fx0);
  const int iy = static_cast<int>(fy0);
  const float sx = fade(x - fx0);
  const float sy = fade(y - fy0);
  auto corner = [&](int cx, int cy) {
    // Maps the hash from [0, 1) to [-1, 1); blending between corners cannot leave that range.
    return hashUnit(wrapIndex(ix + cx, periodX), wrapIndex(iy + cy, periodY), seed) * 2.0f - 1.0f;
  };
  return lerp(lerp(corner(0, 0), corner(1, 0), sx), lerp(corner(0, 1), corner(1, 1), sx), sy);
}

namespace {

// One octave of the base lattice at texture coordinates, with its own period so it tiles.
float octave(float u, float v, const Fbm& p, int i) {
  // The cell count doubles as the period, so u = 1 lands on the same lattice point as u = 0.
  // Frequency 4 without stretch gives 16 cells at octave 2.
  const int fx = std::max(1, p.frequency * p.stretchX) << i;
  const int fy = std::max(1, p.frequency * p.stretchY) << i;
  const uint32_t s = octaveSeed(p.seed, i);
  const float x = u * static_cast<float>(fx);
  const float y = v * static_cast<float>(fy);
  return p.valueLattice ? valueNoise(x, y, fx, fy, s) : gradientNoise(x, y, fx, fy, s);
}

}  // namespace

float fbm(float u, float v, const Fbm& p) {
  float sum = 0.0f;
  float amplitude = 1.0f;
  float total = 0.0f;
  for (int i = 0; i < std::max(1, p.octaves); ++i) {
    sum += octave(u, v, p, i) * amplitude;
    total += amplitude;
    amplitude *= p.gain;
  }
  // Dividing by the summed amplitudes keeps the range independent of octaves and gain: three
  // octaves at gain 0.5 divide by 1.75. At least one octave runs, so the total is not zero.
  return sum / total;
}

float ridged(float u, float v, const Fbm& p) {
  float sum = 0.0f;
  float amplitude = 1.0f;
  float total = 0.0f;
  for (int i = 0; i < std::max(1, p.octaves); ++i) {
    // Capping at 1 keeps r from going negative, which squaring would turn into a false crest.
    // Squaring then narrows the crests: 0.5 drops to 0.25.
    const float r = 1.0f - std::min(1.0f, std::fabs(octave(u, v, p, i)));
    sum += r * r * amplitude;
    total += amplitude;
    amplitude *= p.gain;
  }
  return sum / total;
}

float turbulence(float u, float v, const Fbm& p) {
  float sum = 0.0f;
  float amplitude = 1.0f;
  float total = 0.0f;
  for (int i = 0; i < std::max(1, p.octaves); ++i) {
    sum += std::min(1.0f, std::fabs(octave(u, v, p, i))) * amplitude;
    total += amplitude;
    amplitude *= p.gain;
  }
  return sum / total;
}

Worley worley(float u, float v, int cells, uint32_t seed, float jitter) {
  cells = std::max(1, cells);
  const float x = u * static_cast<float>(cells);
  const float y = v * static_cast<float>(cells);
  const float fx0 = std::floor(x);
  const float fy0 = std::floor(y);
  const int ix = static_cast<int>(fx0);
  const int iy = static_cast<int>(fy0);
  Worley out;
  float best = 1e9f;
  float second = 1e9f;
  // A fully jittered point in the centre cell can be up to 1.41 cells away, so a point two cells
  // off may be nearer; a 3 x 3 search would miss it. With fewer than five cells, wrapped copies of
  // one point are visited too.
  for (int oy = -2; oy <= 2; ++oy) {
    for (int ox = -2; ox <= 2; ++ox) {
      const int cx = ix + ox;
      const int cy = iy + oy;
      const int wx = wrapIndex(cx, cells);
      const int wy = wrapIndex(cy, cells);
      const uint32_t h = hashCell(wx, wy, seed);
      const float jx = 0.5f + (hashUnit(wx, wy, h) - 0.5f) * jitter;
      // Swapped coordinates and an altered seed make the vertical jitter independent of the
      // horizontal one.
      const float jy = 0.5f + (hashUnit(wy, wx, h ^ 0x9e3779b9u) - 0.5f) * jitter;
      // The distance uses the unwrapped cell, so neighbours beyond the edge stay next to the
      // sample, while the reported point uses the wrapped cell.
      const float px = static_cast<float>(cx) + jx;
      const float py = static_cast<float>(cy) + jy;
      const float d = std::sqrt((px - x) * (px - x) + (py - y) * (py - y));
      if (d < best) {
        second = best;
        best = d;
        out.id = h;
        out.pointU = (static_cast<float>(wx) + jx) / static_cast<float>(cells);
        out.pointV = (static_cast<float>(wy) + jy) / static_cast<float>(cells);
      } else if (d < second) {
        second = d;
      }
    }
  }
  out.f1 = best;
  out.f2 = second;
  return out;
}

Warped domainWarp(float u, float v, float amount, const Fbm& params) {
  Fbm other = params;
  // A second seed gives v its own offsets; sharing one would push every point along the same
  // diagonal.
  other.seed = params.seed ^ 0xa511e9b3u;
  return {u + amount * fbm(u, v, params), v + amount * fbm(u, v, other)};
}

float wrapDelta(float a, float b) {
  float d = a - b;
  // Subtracts the nearest whole number: 0.9 - 0.1 = 0.8 becomes -0.2, the shorter way across the
  // seam.
  d -= std::floor(d + 0.5f);
  return d;
}

float wrapDistance(float u0, float v0, float u1, float v1) {
  const float du = wrapDelta(u0, u1);
  const float dv = wrapDelta(v0, v1);
  return std::sqrt(du * du + dv * dv);
}

float wrapSegmentDistance(float u, float v, float u0, float v0, float u1, float v1) {
  // Move the point next to the segment's first end, then measure in the plane.
  const float pu = u0 + wrapDelta(u, u0);
  const float pv = v0 + wrapDelta(v, v0);
  // The ends are not wrapped, so a segment crossing the edge must be given with its second end
  // past it, such as 0.95 to 1.05.
  const float su = u1 - u0;
  const float sv = v1 - v0;
  const float len2 = su * su + sv * sv;
  // A segment of zero length is measured as its first end, avoiding a division by zero.
  float t = len2 > 0.0f ? ((pu - u0) * su + (pv - v0) * sv) / len2 : 0.0f;
  t = std::clamp(t, 0.0f, 1.0f);
  const float du = pu - (u0 + su * t);
  const float dv = pv - (v0 + sv * t);
  return std::sqrt(du * du + dv * dv);
}

// The increment is forced odd, which the generator needs for its full period.
Rng::Rng(uint64_t seed) : state_(0), increment_((seed << 1u) | 1u) {
  next();
  state_ += seed * 0x9e3779b97f4a7c15ull;
  next();
}

uint32_t Rng::next() {
  const uint64_t old = state_;
  state_ = old * 6364136223846793005ull + increment_;
  const auto xorshifted = static_cast<uint32_t>(((old >> 18u) ^ old) >> 27u);
  const auto rot = static_cast<uint32_t>(old >> 59u);
  // The mask turns the left shift into 0 when rot is 0, since shifting a 32-bit value by 32 is
  // undefined.
  return (xorshifted >> rot) | (xorshifted << ((32u - rot) & 31u));
}

float Rng::unit() { return static_cast<float>(next() >> 8) * (1.0f / 16777216.0f); }

float Rng::range(float lo, float hi) { return lo + (hi - lo) * unit(); }

int Rng::below(int count) {
  // Returns before drawing, so a non-positive count does not advance the sequence.
  if (count <= 0) return 0;
  return static_cast<int>(next() % static_cast<uint32_t>(count));
}

// Uses one draw whatever the probability; 0 is never true and 1 always is, because unit() stays
// below 1.
bool Rng::chance(float probability) { return unit() < probability; }

}  // namespace engine::texgen
