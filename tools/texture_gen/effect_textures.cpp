/*
 * Paints small sprites by evaluating formulas at each pixel's centre in a frame that runs from -1
 * to 1 with y up. Shapes are mostly signed distances joined with min, then turned into alpha by
 * smoothstep calls whose edges run from high to low, so smaller distances give more paint. Where a
 * recipe has random parts, they are drawn from a fixed seed before the pixel loop, which keeps the
 * output repeatable. The three paint marks supply only a shape and its drips, and share one
 * painter for the edge, flecks and blotches.
 */
#include "tools/texture_gen/effect_textures.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "tools/texture_gen/noise.h"
#include "tools/texture_gen/shape_raster.h"

namespace engine::texgen {
namespace {

constexpr float kPi = 3.14159265f;

// The half-pixel offset samples pixel centres, which keeps sprites symmetric about the frame's
// origin.
Vec2 pixelPoint(int x, int y, int size) {
  return framePoint(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f, size);
}

float radius(Vec2 p) { return std::sqrt(p.x * p.x + p.y * p.y); }

// Fades everything out before the image border so no sprite shows a hard square edge.
float borderFade(Vec2 p) { return smoothstep(0.98f, 0.86f, std::max(std::fabs(p.x), std::fabs(p.y))); }

// Texture coordinates for the tileable noise from a frame point (sprites need no tiling, but
// the noise is the same one the surfaces use).
float noiseU(Vec2 p) { return p.x * 0.5f + 0.5f; }
// Flipped because frame y points up while v runs down: y = 1 gives 0 and y = -1 gives 1.
float noiseV(Vec2 p) { return 0.5f - p.y * 0.5f; }

}  // namespace

Image makeParticleSoft(int size) {
  Image img(size, size, 4);
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      const float r = radius(pixelPoint(x, y, size));
      // Reaches zero at r = 1, so the corners are clear and no border fade is needed. Cubing
      // flattens the approach to zero: at r = 0.5, k is 0.75 and alpha about 0.42.
      const float k = std::max(0.0f, 1.0f - r * r);
      img.setColour(x, y, {1.0f, 1.0f, 1.0f}, k * k * k);
    }
  }
  return img;
}

Image makeSpark(int size) {
  Image img(size, size, 4);
  const Colour ember = hexColour(0xff7a1e);
  const Colour hot = hexColour(0xffd890);
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      const Vec2 p = pixelPoint(x, y, size);
      // Pixel centres lie inside the frame, so ax stays below 1 and the streak's divisor term 1.2
      // - ax stays above 0.2. That term is also what narrows the streak toward its tips.
      const float ax = std::fabs(p.x);
      const float ay = std::fabs(p.y);
      // Long streak along x, thinning toward its tips.
      const float streak =
          std::exp(-(p.y * p.y) / (0.0045f * (1.2f - ax))) * std::pow(std::max(0.0f, 1.0f - ax), 1.4f);
      const float glint =
          0.55f * std::exp(-(p.x * p.x) / 0.0025f) * std::pow(std::max(0.0f, 1.0f - ay), 3.0f);
      const float glow = 0.6f * std::exp(-(p.x * p.x + p.y * p.y) / 0.04f);
      const float a = clamp01((streak + glint + glow) * borderFade(p));
      // Colour follows the final alpha, so the two fade together: ember up to 0.15, the hot tone
      // by 0.6, then toward white from 0.7 to 1.
      const Colour c =
          mix(ember, mix(hot, {1.0f, 1.0f, 1.0f}, smoothstep(0.7f, 1.0f, a)), smoothstep(0.15f, 0.6f, a));
      img.setColour(x, y, c, a);
    }
  }
  return img;
}

Image makeSmoke(int size) {
  Image img(size, size, 4);
  const Fbm puff{.frequency = 3, .octaves = 5, .gain = 0.55f, .seed = 301};
  const Fbm warp{.frequency = 2, .octaves = 3, .seed = 302};
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      const Vec2 p = pixelPoint(x, y, size);
      const Warped w = domainWarp(noiseU(p), noiseV(p), 0.12f, warp);
      const float billow = turbulence(w.u, w.v, puff);
      const float r = radius(p);
      // This falloff is used twice below. Inside the bracket it decides how much the noise can
      // carve away: with billow at 0.35, a body of 0.2 gives 0.3 - 0.3 = 0, already clear, while
      // the centre gives 1.2 and clamps to solid. As the outer factor it forces alpha to zero at r
      // = 1 whatever the noise does.
      const float body = std::max(0.0f, 1.0f - r * r);
      // Lumpy outline: the noise eats the edge, the core stays dense.
      const float a = clamp01((body * 1.5f - 0.3f + (billow - 0.35f) * 1.6f) * body) * borderFade(p);
      // Lit from above: brighter lumps near the top, a cooler shadowed underside.
      const float light = clamp01(0.72f + 0.18f * p.y + 0.25f * (billow - 0.35f));
      const Colour c = mix(hexColour(0x8a8e94), hexColour(0xdfe0e0), light);
      img.setColour(x, y, c, a * 0.9f);
    }
  }
  return img;
}

Image makeBloodDecal(int size) {
  // Blobs, spikes and drops draw from this one generator in turn, so changing a count, a range
  // call or their order reshapes everything drawn after it. The braced lists are evaluated left to
  // right, which fixes the order within each entry too.
  Rng rng(0xB100Dull);
  struct Blob {
    Vec2 c;
    float r;
  };
  std::vector<Blob> blobs;
  for (int i = 0; i < 6; ++i) {
    const float a = rng.range(0.0f, 2.0f * kPi);
    const float d = rng.range(0.0f, 0.16f);
    blobs.push_back({{std::cos(a) * d, std::sin(a) * d}, rng.range(0.14f, 0.26f)});
  }
  struct Spike {
    float angle;
    float length;
    float width;
  };
  std::vector<Spike> spikes;
  for (int i = 0; i < 11; ++i)
    spikes.push_back({rng.range(0.0f, 2.0f * kPi), rng.range(0.45f, 0.78f), rng.range(0.025f, 0.05f)});
  struct Drop {
    Vec2 c;
    float r;
    float angle;
  };
  std::vector<Drop> drops;
  for (int i = 0; i < 26; ++i) {
    const float a = rng.range(0.0f, 2.0f * kPi);
    const float d = rng.range(0.42f, 0.88f);
    // Drops shrink the farther they flew: the factor is about 0.85 at distance 0.42 and 0.57 at
    // 0.88. The angle is kept so that the pixel loop can stretch the drop along its flight.
    drops.push_back({{std::cos(a) * d, std::sin(a) * d}, rng.range(0.012f, 0.045f) * (1.1f - d * 0.6f), a});
  }
  const Fbm edge{.frequency = 6, .octaves = 4, .seed = 311};
  const Fbm clot{.frequency = 10, .octaves = 4, .seed = 312};
  Image img(size, size, 4);
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      const Vec2 p = pixelPoint(x, y, size);
      const float n = fbm(noiseU(p), noiseV(p), edge);
      float d = 1e9f;
      for (const Blob& b : blobs) d = std::min(d, circleDistance(p, b.c, b.r));
      for (const Spike& s : spikes) {
        const Vec2 tip{std::cos(s.angle) * s.length, std::sin(s.angle) * s.length};
        // A tapering streak: width shrinks toward the tip, ending in a small bead.
        const Vec2 a{tip.x * 0.25f, tip.y * 0.25f};
        const float ex = tip.x - a.x;
        const float ey = tip.y - a.y;
        // Position along the streak, 0 at its base and 1 at its tip, used to taper the width down
        // to a quarter. The base sits a quarter of the way out, and spike lengths start at 0.45,
        // so the divisor cannot be zero.
        const float t = std::clamp(((p.x - a.x) * ex + (p.y - a.y) * ey) / (ex * ex + ey * ey), 0.0f, 1.0f);
        d = std::min(d, segmentDistance(p, a, tip, s.width * (1.0f - 0.75f * t)));
        d = std::min(d, circleDistance(p, tip, s.width * 0.7f));
      }
      for (const Drop& dr : drops) {
        // Droplets stretch along the direction they flew.
        const float ca = std::cos(dr.angle);
        const float sa = std::sin(dr.angle);
        const float lx = (p.x - dr.c.x) * ca + (p.y - dr.c.y) * sa;
        const float ly = -(p.x - dr.c.x) * sa + (p.y - dr.c.y) * ca;
        // Weighting lx squared by 0.45 makes an ellipse that reaches about 1.5 times the radius
        // along the flight line and one radius across it. The result is not a true distance away
        // from the outline, but its sign is right.
        d = std::min(d, std::sqrt(lx * lx * 0.45f + ly * ly) - dr.r);
      }
      // Added after all shapes are joined, so one continuous ragged outline runs across blobs,
      // spikes and drops. The colour depth below uses this same shifted distance.
      d += n * 0.035f;
      const float px = 2.0f / static_cast<float>(size);
      // The edge blends from one pixel outside to one pixel inside the outline, so its softness
      // stays constant in pixels at any size.
      const float a = smoothstep(px, -px, d) * borderFade(p);
      // Thin films dry dark, pooled blood stays deeper red with a wet sheen.
      const float depth = smoothstep(0.0f, -0.12f, d);
      Colour c = mix(hexColour(0x3a0506), hexColour(0x6e0c0c), depth);
      c = scale(c, 0.85f + 0.3f * (0.5f + 0.5f * fbm(noiseU(p), noiseV(p), clot)));
      img.setColour(x, y, c, a * (0.82f + 0.18f * depth));
    }
  }
  return img;
}

Image makeBulletHole(int size) {
  Rng rng(0xB0113Full);
  struct Crack {
    float angle;
    float length;
    float bend;
  };
  std::vector<Crack> cracks;
  for (int i = 0; i < 6; ++i) {
    // Each crack may stray 0.3 of a sector from its even 60 degree spacing, so neighbours stay at
    // least 0.4 of a sector, 24 degrees, apart.
    cracks.push_back({(static_cast<float>(i) + rng.range(-0.3f, 0.3f)) * 2.0f * kPi / 6.0f,
                      rng.range(0.32f, 0.55f), rng.range(-0.15f, 0.15f)});
  }
  const Fbm rough{.frequency = 8, .octaves = 3, .seed = 321};
  const Fbm sootNoise{.frequency = 4, .octaves = 4, .seed = 322};
  Image img(size, size, 4);
  const float px = 2.0f / static_cast<float>(size);
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      const Vec2 p = pixelPoint(x, y, size);
      const float r = radius(p);
      const float n = fbm(noiseU(p), noiseV(p), rough);
      // The hole and the crater share this roughened radius, so their chipped outlines follow each
      // other. Soot has its own, broader noise.
      const float rr = r + n * 0.06f;
      const float hole = smoothstep(0.15f + px, 0.15f - px, rr);
      // The crater: broken material, lit on its lower lip and shadowed on the upper.
      const float crater = smoothstep(0.36f, 0.3f, rr) * (1.0f - hole);
      // Zero over the whole upper half, rising below the centre to 1 at y = -0.4; the crater's rim
      // at y = -0.3 gets 0.75.
      const float lip = clamp01(-p.y * 2.5f);
      float crack = 0.0f;
      for (const Crack& c : cracks) {
        // The crack is a two-part line from the centre through an elbow at half its length, turned
        // by the bend, to the tip. Zero half widths make the segment calls return plain distance
        // to the line.
        const Vec2 mid{std::cos(c.angle + c.bend) * c.length * 0.5f,
                       std::sin(c.angle + c.bend) * c.length * 0.5f};
        const Vec2 tip{std::cos(c.angle) * c.length, std::sin(c.angle) * c.length};
        const float d =
            std::min(segmentDistance(p, {0.0f, 0.0f}, mid, 0.0f), segmentDistance(p, mid, tip, 0.0f));
        // Thins from 0.6 of a pixel at the centre to 0.2 at the crack's full length. Farther out w
        // can turn negative, but the length fade is already zero there.
        const float w = px * (0.6f - 0.4f * r / c.length);
        crack =
            std::max(crack, smoothstep(w + px, w - px * 0.5f, d) * smoothstep(c.length, c.length * 0.5f, r));
      }
      const float soot = smoothstep(0.62f, 0.15f, r + 0.12f * fbm(noiseU(p), noiseV(p), sootNoise));
      // Layers go on in order: soot, crater, cracks, hole. Colour is mixed over what lies below
      // while alpha takes the maximum, so a later layer never makes the mark more transparent. The
      // hole comes last because the cracks start at the centre and would otherwise show across it.
      Colour c = hexColour(0x1a1918);
      float a = soot * 0.55f;
      c = mix(c, mix(hexColour(0x2e2c2a), hexColour(0x6b6862), lip), crater);
      a = std::max(a, crater * 0.92f);
      c = mix(c, hexColour(0x0b0a0a), crack);
      a = std::max(a, crack * 0.6f);
      c = mix(c, hexColour(0x050505), hole);
      a = std::max(a, hole);
      img.setColour(x, y, c, a * borderFade(p));
    }
  }
  return img;
}

namespace {

// A run of paint below a stroke: from `top` down `length`, ending in a bead.
struct PaintDrip {
  float x;
  float top;
  float length;
  // Passed to the segment as a half width; the bead at the end has 1.5 times this as its radius.
  float width;
};

// One spray-painted shape (`shape` is its signed distance, negative inside) with a firm core,
// overspray flecks, drips and a blotchy density; white, for tinting in game.
template <class Shape>
Image paintShape(int size, Shape shape, const std::vector<PaintDrip>& drips, int densitySeed, int fleckSeed) {
  const float px = 2.0f / static_cast<float>(size);
  const Fbm density{.frequency = 5, .octaves = 4, .seed = static_cast<uint32_t>(densitySeed)};
  Image img(size, size, 4);
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      const Vec2 p = pixelPoint(x, y, size);
      const float d = shape(p);
      // A spray can's edge: a firm core falling off over a few pixels.
      float a = smoothstep(0.05f, -0.02f, d);
      // Overspray: sparse flecks thinning out away from the stroke.
      const float dot = hashUnit(x, y, fleckSeed);
      // Flecks are chosen by a hash of the pixel's coordinates, so they are single pixels at any
      // image size. Inside the stroke the cut-off is 0.55 * 0.5 = 0.275, and it falls to zero at
      // distance 0.16. A fleck's alpha is at most 0.35 + 0.4 * 0.275 = 0.46, and max keeps it from
      // weakening the firm core.
      const float sprayDensity = smoothstep(0.16f, 0.0f, d) * 0.55f;
      if (dot < sprayDensity * 0.5f) a = std::max(a, 0.35f + 0.4f * dot);
      for (const PaintDrip& dr : drips) {
        const Vec2 top{dr.x, dr.top};
        const Vec2 end{dr.x, dr.top - dr.length};
        const float dd =
            std::min(segmentDistance(p, top, end, dr.width), circleDistance(p, end, dr.width * 1.5f));
        a = std::max(a, smoothstep(px, -px, dd) * 0.9f);
      }
      // Applied after core, flecks and drips are merged, so the same blotches run through all of
      // them.
      a *= 0.78f + 0.22f * (0.5f + 0.5f * fbm(noiseU(p), noiseV(p), density));
      img.setColour(x, y, {1.0f, 1.0f, 1.0f}, clamp01(a) * borderFade(p));
    }
  }
  return img;
}

}  // namespace

Image makePaintMark(int size) {
  Rng rng(0x5A1A7ull);
  auto arrow = [](Vec2 p) {
    // The shaft's top is at -0.22 + 0.44 = 0.22, above the head's notch at 0.18, so the two
    // overlap and min joins them without a gap. Its foot is at -0.66, just below where the lower
    // drips start.
    const float shaft = boxDistance(p, {0.0f, -0.22f}, {0.11f, 0.44f}, 0.05f);
    const std::vector<Vec2> head = {{0.0f, 0.74f}, {0.46f, 0.16f}, {0.17f, 0.2f},
                                    {0.0f, 0.18f}, {-0.17f, 0.2f}, {-0.46f, 0.16f}};
    return std::min(shaft, polygonDistance(p, head));
  };
  // Paint runs where it pooled: under the head's wings and the shaft's foot.
  std::vector<PaintDrip> drips = {{-0.38f, 0.18f, rng.range(0.12f, 0.25f), 0.016f},
                                  {0.31f, 0.18f, rng.range(0.2f, 0.35f), 0.014f},
                                  {-0.05f, -0.64f, rng.range(0.15f, 0.26f), 0.018f},
                                  {0.07f, -0.64f, rng.range(0.06f, 0.14f), 0.013f}};
  // The last two arguments seed the blotches and the flecks; each mark passes its own pair so
  // their textures differ.
  return paintShape(size, arrow, drips, 331, 332);
}

Image makePaintCross(int size) {
  Rng rng(0xC2055ull);
  // Two sprayed bars crossing: the "been here, dead end" mark.
  auto cross = [](Vec2 p) {
    // One over the square root of two. The point is turned 45 degrees each way, so both bars can
    // be measured as the same upright box. Bar ends land near 0.62 * 0.707 = 0.44 on each axis,
    // which is where the outer drips begin; moving the bars means moving those too.
    const float k = 0.70710678f;
    const Vec2 a{(p.x + p.y) * k, (p.y - p.x) * k};
    const Vec2 b{(p.x - p.y) * k, (p.x + p.y) * k};
    return std::min(boxDistance(a, {0.0f, 0.0f}, {0.1f, 0.62f}, 0.05f),
                    boxDistance(b, {0.0f, 0.0f}, {0.1f, 0.62f}, 0.05f));
  };
  std::vector<PaintDrip> drips = {{-0.42f, -0.36f, rng.range(0.1f, 0.2f), 0.016f},
                                  {0.43f, -0.38f, rng.range(0.14f, 0.24f), 0.015f},
                                  {0.02f, -0.08f, rng.range(0.2f, 0.34f), 0.017f}};
  return paintShape(size, cross, drips, 341, 342);
}

Image makePaintRing(int size) {
  Rng rng(0x1216ull);
  // A sprayed ring with a dot: "this way is open".
  auto ring = [](Vec2 p) {
    const float r = std::sqrt(p.x * p.x + p.y * p.y);
    // Covers the band from radius 0.41 to 0.59 plus a dot of radius 0.12. The first two drips
    // start inside the band and the third inside the dot.
    return std::min(std::abs(r - 0.5f) - 0.09f, r - 0.12f);
  };
  std::vector<PaintDrip> drips = {{-0.3f, -0.36f, rng.range(0.12f, 0.22f), 0.015f},
                                  {0.18f, -0.46f, rng.range(0.1f, 0.2f), 0.016f},
                                  {0.0f, -0.1f, rng.range(0.08f, 0.16f), 0.013f}};
  return paintShape(size, ring, drips, 351, 352);
}

Image makeMuzzleFlash(int size) {
  Rng rng(0xF1A5Bull);
  // Even entries are long and odd ones short. Entry i points at i * 45 degrees, so the long petals
  // lie on the axes and the short ones on the diagonals.
  std::vector<float> reach(8);
  for (size_t i = 0; i < reach.size(); ++i)
    reach[i] = (i % 2 == 0 ? rng.range(0.78f, 0.95f) : rng.range(0.42f, 0.58f));
  const Fbm flame{.frequency = 6, .octaves = 4, .seed = 341};
  Image img(size, size, 4);
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      const Vec2 p = pixelPoint(x, y, size);
      const float r = radius(p);
      const float theta = std::atan2(p.y, p.x);
      // Eight petals, long and short in turn; each narrows to a point.
      float star = 0.0f;
      for (size_t i = 0; i < reach.size(); ++i) {
        const float centre = static_cast<float>(i) * kPi / 4.0f;
        // The raw difference can exceed a full turn, since theta runs from -pi to pi and centre up
        // to 7pi/4. Folding it and taking the shorter way round avoids a seam: theta = -pi/4
        // against 7pi/4 differs by 2pi and folds to 0.
        float dth = std::fmod(std::fabs(theta - centre), 2.0f * kPi);
        dth = std::min(dth, 2.0f * kPi - dth);
        const float along = r / reach[i];
        // The clamp keeps pow from getting a negative base past the tip, which would give NaN with
        // a fractional exponent. The added 0.02 keeps the two smoothstep edges below apart when
        // the petal narrows to nothing.
        const float halfWidth = 0.42f * std::pow(std::max(0.0f, 1.0f - along), 1.1f) + 0.02f;
        const float petal = smoothstep(halfWidth, halfWidth * 0.3f, dth * std::max(r, 0.05f) / 0.35f) *
                            smoothstep(1.0f, 0.2f, along);
        star = std::max(star, petal);
      }
      const float core = std::exp(-(r * r) / 0.035f) + 0.3f * std::exp(-(r * r) / 0.14f);
      const float n = 0.75f + 0.25f * (0.5f + 0.5f * fbm(noiseU(p), noiseV(p), flame));
      // The noise scales only the petals; the core is added afterwards, so the centre stays evenly
      // bright. The colours below are chosen from this final alpha, so dim petal tips stay orange
      // and only values above 0.6 move toward white.
      const float a = clamp01((star * n + core) * borderFade(p));
      Colour c = mix(hexColour(0xff5a12), hexColour(0xffc247), smoothstep(0.1f, 0.5f, a));
      c = mix(c, {1.0f, 0.98f, 0.9f}, smoothstep(0.6f, 1.0f, a));
      img.setColour(x, y, c, a);
    }
  }
  return img;
}

}  // namespace engine::texgen
