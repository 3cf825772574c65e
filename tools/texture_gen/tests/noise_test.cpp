/*
 * Checks the properties the texture recipes rely on: noise that repeats with period 1 in u and v,
 * stays in its range, depends on its seed and is not constant. The wrap-around distances and the
 * random generator are tested against known values and against a second generator with the same
 * seed. The tests share no state, so they can run in any order.
 */
#include "tools/texture_gen/noise.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

namespace engine::texgen {
namespace {

struct NoiseCase {
  std::string name;
  std::function<float(float, float)> at;
};

// One entry per noise whose tiling is checked; the name only labels failures. A new tileable noise
// is covered by adding it here.
std::vector<NoiseCase> tileableNoises() {
  return {
      {"fbm", [](float u, float v) { return fbm(u, v, {.frequency = 3, .octaves = 5, .seed = 7}); }},
      {"value fbm",
       [](float u, float v) {
         return fbm(u, v, {.frequency = 5, .octaves = 3, .seed = 8, .valueLattice = true});
       }},
      {"stretched fbm",
       [](float u, float v) {
         return fbm(u, v, {.frequency = 1, .octaves = 4, .seed = 9, .stretchX = 40, .stretchY = 2});
       }},
      {"ridged", [](float u, float v) { return ridged(u, v, {.frequency = 4, .octaves = 4, .seed = 10}); }},
      {"turbulence",
       [](float u, float v) { return turbulence(u, v, {.frequency = 2, .octaves = 6, .seed = 11}); }},
      {"worley f1", [](float u, float v) { return worley(u, v, 9, 12).f1; }},
      {"worley f2", [](float u, float v) { return worley(u, v, 9, 12).f2; }},
      {"warped fbm",
       [](float u, float v) {
         // The warped position may leave 0..1, so this case holds only if both the warp and the
         // fbm sampled through it repeat.
         const Warped w = domainWarp(u, v, 0.2f, {.frequency = 2, .octaves = 3, .seed = 13});
         return fbm(w.u, w.v, {.frequency = 3, .octaves = 4, .seed = 14});
       }},
  };
}

TEST(TileableNoise, EveryNoiseRepeatsAcrossTheTextureEdges) {
  for (const NoiseCase& c : tileableNoises()) {
    for (int i = 0; i < 17; ++i) {
      // Seventeen steps share no factor with the frequencies above, so the samples land at varied
      // places within the noise cells.
      const float u = static_cast<float>(i) / 17.0f + 0.013f;
      // As 7 and 17 are coprime, i * 7 % 17 visits each of the 17 rows once.
      const float v = static_cast<float>((i * 7) % 17) / 17.0f + 0.021f;
      const float here = c.at(u, v);
      // The tolerance absorbs the float precision lost by adding 1 to u before it is scaled by the
      // frequency.
      EXPECT_NEAR(here, c.at(u + 1.0f, v), 2e-3f) << c.name << " at u=" << u;
      EXPECT_NEAR(here, c.at(u, v + 1.0f), 2e-3f) << c.name << " at v=" << v;
      // Subtracting 1 makes both coordinates negative, where plain truncation or % would pick the
      // wrong cell.
      EXPECT_NEAR(here, c.at(u - 1.0f, v - 1.0f), 2e-3f) << c.name << " at " << u << "," << v;
    }
  }
}

TEST(TileableNoise, ValuesStayInTheirRanges) {
  const Fbm p{.frequency = 4, .octaves = 5, .seed = 21};
  for (int y = 0; y < 64; ++y) {
    for (int x = 0; x < 64; ++x) {
      const float u = (x + 0.37f) / 64.0f;
      const float v = (y + 0.61f) / 64.0f;
      // Here the position is scaled by 8 before the call, while fbm gets u and v as they are.
      const float g = gradientNoise(u * 8.0f, v * 8.0f, 8, 8, 3);
      ASSERT_GE(g, -1.0001f);
      ASSERT_LE(g, 1.0001f);
      const float f = fbm(u, v, p);
      ASSERT_GE(f, -1.0001f);
      ASSERT_LE(f, 1.0001f);
      const float r = ridged(u, v, p);
      ASSERT_GE(r, 0.0f);
      ASSERT_LE(r, 1.0f);
      const float t = turbulence(u, v, p);
      ASSERT_GE(t, 0.0f);
      ASSERT_LE(t, 1.0f);
      const Worley w = worley(u, v, 6, 4);
      ASSERT_LE(w.f1, w.f2);
      // Half-open range: a cell point past the right edge has to come back as a position near 0,
      // not 1.
      ASSERT_GE(w.pointU, 0.0f);
      ASSERT_LT(w.pointU, 1.0f);
    }
  }
}

TEST(TileableNoise, TheSeedChoosesThePatternAndNothingElseDoes) {
  int differing = 0;
  for (int i = 0; i < 100; ++i) {
    const float u = i / 100.0f + 0.005f;
    const float v = 0.3f + i / 250.0f;
    const float a = fbm(u, v, {.frequency = 4, .seed = 1});
    // Exact equality on purpose: the same arguments must give the same bits, with nothing carried
    // over between calls.
    EXPECT_EQ(a, fbm(u, v, {.frequency = 4, .seed = 1}));
    if (std::fabs(a - fbm(u, v, {.frequency = 4, .seed = 2})) > 1e-3f) ++differing;
  }
  // Two patterns may cross by chance, so up to 9 of the 100 samples may agree.
  EXPECT_GT(differing, 90);
}

TEST(TileableNoise, NoiseIsNotFlat) {
  // A broken hash or period would collapse the noise to a constant; the spread catches it.
  float lo = 1.0f;
  // The limits start reversed, so the first samples replace them.
  float hi = -1.0f;
  for (int i = 0; i < 256; ++i) {
    // 37 is odd, so i * 37 % 256 reaches each of the 256 rows once and the samples spread over the
    // whole texture.
    const float f = fbm(i / 256.0f, (i * 37 % 256) / 256.0f, {.frequency = 4, .seed = 5});
    lo = std::min(lo, f);
    hi = std::max(hi, f);
  }
  EXPECT_GT(hi - lo, 0.6f);
}

TEST(WrapDistance, MeasuresTheShortWayAroundTheTexture) {
  struct Case {
    float a, b, delta;
  };
  // The result is a minus b, signed, by the shorter way: 0.95 - 0.05 = 0.9 becomes -0.1, and a
  // whole turn such as 1.25 - 0.25 becomes 0.
  for (const Case& c : {Case{0.1f, 0.2f, -0.1f}, Case{0.95f, 0.05f, -0.1f}, Case{0.05f, 0.95f, 0.1f},
                        Case{0.5f, 0.5f, 0.0f}, Case{1.25f, 0.25f, 0.0f}}) {
    EXPECT_NEAR(wrapDelta(c.a, c.b), c.delta, 1e-5f) << c.a << " - " << c.b;
  }
  // Both axes wrap: 0.98 to 0.02 is 0.04 each, hence the diagonal.
  EXPECT_NEAR(wrapDistance(0.98f, 0.98f, 0.02f, 0.02f), std::sqrt(2.0f) * 0.04f, 1e-5f);
  // A segment that crosses the right edge is still next to a point just past the left edge.
  EXPECT_NEAR(wrapSegmentDistance(0.01f, 0.5f, 0.9f, 0.4f, 0.9f, 0.6f), 0.11f, 1e-5f);
  // The segment runs past 1, and 0.02 is the same place as 1.02, which lies on it.
  EXPECT_NEAR(wrapSegmentDistance(0.02f, 0.5f, 0.95f, 0.5f, 1.05f, 0.5f), 0.0f, 1e-5f);
}

TEST(Rng, SameSeedRepeatsItsSequenceWithinTheAskedRange) {
  Rng a(42);
  Rng b(42);
  Rng c(43);
  int same = 0;
  for (int i = 0; i < 200; ++i) {
    const float x = a.range(-2.0f, 3.0f);
    EXPECT_EQ(x, b.range(-2.0f, 3.0f));
    EXPECT_GE(x, -2.0f);
    EXPECT_LT(x, 3.0f);
    if (x == c.range(-2.0f, 3.0f)) ++same;
    const int k = a.below(7);
    EXPECT_EQ(k, b.below(7));
    // The result is dropped; the call keeps c making the same sequence of calls as a, so x is
    // compared at equal positions.
    c.below(7);
    EXPECT_GE(k, 0);
    EXPECT_LT(k, 7);
  }
  EXPECT_LT(same, 5);
  // An empty range must yield 0 rather than divide by zero.
  EXPECT_EQ(a.below(0), 0);
}

}  // namespace
}  // namespace engine::texgen
