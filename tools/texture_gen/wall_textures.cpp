#include "tools/texture_gen/wall_textures.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "tools/texture_gen/crack_paths.h"
#include "tools/texture_gen/noise.h"

namespace engine::texgen {
namespace {

float pixelCentre(int i, int n) { return (static_cast<float>(i) + 0.5f) / static_cast<float>(n); }

// Darkens crevices and lifts ridges a little: the baked ambient occlusion every surface gets.
Colour applyCavity(const Colour& c, float cavity, float depthScale) {
  const float k = std::clamp(1.0f + cavity * depthScale, 0.55f, 1.12f);
  return scale(c, k);
}

// ---------------------------------------------------------------------------------------------
// Cast concrete

struct FormTie {
  float u;
  float v;
  bool plugged;
  float streakLength;  // texture units the rust runs down
  float streakStrength;
};

struct ConcreteSample {
  float height = 0.0f;
  float tone = 0.0f;
  float pit = 0.0f;
  float groove = 0.0f;
  float lip = 0.0f;
  float tieHole = 0.0f;
  float tieCone = 0.0f;
  float plug = 0.0f;
  float plugGap = 0.0f;
  float rust = 0.0f;
  float grime = 0.0f;
  float salt = 0.0f;
  float stain = 0.0f;
  float liftLine = 0.0f;
  float crack = 0.0f;
};

}  // namespace

TextureMaps makeWallConcrete(int size) {
  const int n = size;
  const float k = static_cast<float>(n) / 512.0f;
  Rng rng(0xC0C4E7E1ull);

  // Ties sit on the grid a carpenter would use: four across, two down, each a little off.
  std::vector<FormTie> ties;
  for (int j = 0; j < 2; ++j) {
    for (int i = 0; i < 4; ++i) {
      FormTie t;
      t.u = (static_cast<float>(i) + 0.5f) / 4.0f + rng.range(-0.008f, 0.008f);
      t.v = (static_cast<float>(j) + 0.5f) / 2.0f + rng.range(-0.01f, 0.01f);
      t.plugged = rng.chance(0.4f);
      t.streakLength = rng.range(0.15f, 0.4f);
      t.streakStrength = t.plugged ? rng.range(0.1f, 0.3f) : rng.range(0.55f, 0.95f);
      ties.push_back(t);
    }
  }
  // The wall was poured in lifts; each lift's top left a wavy cold joint.
  const float lifts[] = {0.37f, 0.72f};
  CrackPath hairline(
      rng, 0.63f, 0.08f, 1.75f,
      {.steps = 26, .stepLength = 0.016f, .wander = 0.3f, .branchChance = 0.03f, .width = 0.55f * k});

  const Fbm toneNoise{.frequency = 2, .octaves = 6, .gain = 0.55f, .seed = 11};
  const Fbm mottleNoise{.frequency = 5, .octaves = 5, .gain = 0.55f, .seed = 12};
  const Fbm mottleWarp{.frequency = 3, .octaves = 3, .seed = 13};
  const Fbm grainNoise{.frequency = 160, .octaves = 2, .gain = 0.5f, .seed = 14};
  const Fbm plywood{.frequency = 3, .octaves = 4, .gain = 0.6f, .seed = 15, .stretchX = 1, .stretchY = 24};
  const Fbm threads{.frequency = 1, .octaves = 3, .gain = 0.55f, .seed = 16, .stretchX = 56, .stretchY = 1};
  const Fbm threadEnds{.frequency = 1, .octaves = 2, .seed = 17, .stretchX = 24, .stretchY = 1};
  const Fbm threadBreak{.frequency = 2, .octaves = 3, .seed = 18, .stretchX = 8, .stretchY = 6};
  const Fbm broadNoise{.frequency = 1, .octaves = 3, .gain = 0.5f, .seed = 19, .stretchX = 10, .stretchY = 1};
  const Fbm saltNoise{.frequency = 8, .octaves = 4, .gain = 0.55f, .seed = 20};
  const Fbm rustNoise{.frequency = 1, .octaves = 3, .gain = 0.5f, .seed = 21, .stretchX = 64, .stretchY = 4};
  const Fbm stainNoise{.frequency = 3, .octaves = 5, .gain = 0.5f, .seed = 22};
  const Fbm stainWarp{.frequency = 3, .octaves = 3, .seed = 23};
  const Fbm lipNoise{.frequency = 48, .octaves = 2, .seed = 24};
  const Fbm liftWave{.frequency = 3, .octaves = 3, .seed = 25};
  const Fbm clusterNoise{.frequency = 4, .octaves = 3, .seed = 26};
  const Fbm detailNoise{.frequency = 16, .octaves = 3, .seed = 27};

  std::vector<ConcreteSample> samples(static_cast<size_t>(n) * n);
  Field height(n, n);
  for (int y = 0; y < n; ++y) {
    for (int x = 0; x < n; ++x) {
      const float u = pixelCentre(x, n);
      const float v = pixelCentre(y, n);
      ConcreteSample s;

      const Warped mw = domainWarp(u, v, 0.1f, mottleWarp);
      const float mottle = fbm(mw.u, mw.v, mottleNoise);
      s.tone = 0.5f + 0.35f * fbm(u, v, toneNoise) + 0.2f * mottle + 0.07f * fbm(u, v, detailNoise);
      const float grain = fbm(u, v, grainNoise);
      const float ply = fbm(u, v, plywood);

      // Each lift came from a different batch: a slightly different grey below each joint.
      float sinceLift = v;  // texture units below the joint above this point
      int lift = 0;
      for (int i = 0; i < 2; ++i) {
        const float lv = lifts[i] + 0.012f * fbm(u, 0.5f, liftWave);
        const float d = (v - lv) * n;
        s.liftLine = std::max(s.liftLine, std::exp(-d * d / (1.2f * k)));
        if (v > lv) {
          lift = i + 1;
          sinceLift = v - lv;
        }
      }
      s.tone += (lift == 1 ? -0.05f : lift == 2 ? 0.03f : 0.0f);

      // Form panel joints: two vertical, one horizontal (the pour joint, at the wrap line).
      const float du = std::min(std::fabs(wrapDelta(u, 0.0f)), std::fabs(wrapDelta(u, 0.5f))) * n;
      const float dv = std::fabs(wrapDelta(v, 0.0f)) * n;
      const float dJoint = std::min(du, dv);
      s.groove = 1.0f - smoothstep(0.5f * k, 1.7f * k, dJoint);
      // Cement paste squeezed through the joint leaves a broken fin beside it.
      s.lip = std::exp(-(dJoint - 2.6f * k) * (dJoint - 2.6f * k) / (1.2f * k)) *
              smoothstep(-0.1f, 0.35f, fbm(u, v, lipNoise));
      s.tone += (u < 0.5f ? 0.02f : -0.015f);

      // Air pits ("bugholes") gather in clusters and under each lift's top.
      const float cluster =
          smoothstep(0.0f, 0.6f, fbm(u, v, clusterNoise)) + 0.6f * std::exp(-sinceLift * 30.0f);
      const Worley small = worley(u, v, 64, 31);
      if (hashUnit(static_cast<int>(small.id), 1, 32) < 0.03f + 0.3f * cluster) {
        const float r = 0.08f + 0.14f * hashUnit(static_cast<int>(small.id), 2, 33);
        s.pit = std::max(s.pit, smoothstep(r, r * 0.4f, small.f1));
      }
      const Worley large = worley(u, v, 20, 34);
      if (hashUnit(static_cast<int>(large.id), 1, 35) < 0.07f) {
        const float r = 0.06f + 0.07f * hashUnit(static_cast<int>(large.id), 2, 36);
        s.pit = std::max(s.pit, smoothstep(r, r * 0.55f, large.f1));
      }

      for (const FormTie& t : ties) {
        const float d = wrapDistance(u, v, t.u, t.v) * n;
        if (t.plugged) {
          s.plug = std::max(s.plug, smoothstep(9.5f * k, 8.5f * k, d));
          s.plugGap = std::max(s.plugGap, std::exp(-(d - 9.3f * k) * (d - 9.3f * k) / (0.8f * k)));
        } else {
          s.tieCone = std::max(s.tieCone, smoothstep(9.5f * k, 3.5f * k, d));
          s.tieHole = std::max(s.tieHole, smoothstep(3.6f * k, 2.4f * k, d));
        }
        // Rust weeps out of the tie and runs down the wall in uneven threads.
        const float down = wrapDelta(v, t.v);
        if (down > 0.0f && down < t.streakLength) {
          const float along = down / t.streakLength;
          const float width = (2.5f + 6.0f * along) * k;
          const float side = wrapDelta(u, t.u) * n;
          const float thread = smoothstep(-0.2f, 0.5f, fbm(u, v, rustNoise));
          const float r = std::pow(1.0f - along, 1.4f) * std::exp(-(side * side) / (width * width)) *
                          (0.3f + 0.7f * thread) * t.streakStrength * smoothstep(0.0f, 0.012f, down);
          s.rust = std::max(s.rust, r);
        }
      }

      // Grime: water seeps out of the pour joint at the top and runs down in threads of
      // different lengths; a shorter set runs from each lift joint.
      const float thread = smoothstep(0.05f, 0.55f, fbm(u, v, threads));
      const float threadEnd = 0.12f + 0.8f * (0.5f + 0.5f * fbm(u, 0.37f, threadEnds));
      const float broken = smoothstep(-0.45f, 0.1f, fbm(u, v, threadBreak));
      const float fromTop = thread * smoothstep(threadEnd, threadEnd * 0.15f, v) * broken;
      const float fromLift = lift > 0 ? thread * smoothstep(threadEnd * 0.35f, 0.0f, sinceLift) * 0.6f : 0.0f;
      const float broad = 0.5f + 0.5f * fbm(u, v, broadNoise);
      s.grime = clamp01(std::max(fromTop, fromLift) * 0.85f + std::exp(-v * 7.0f) * 0.35f * broad);
      s.salt = smoothstep(0.3f, 0.7f, fbm(u, v, saltNoise)) * std::exp(-v * 14.0f) * 0.7f +
               thread * std::exp(-v * 25.0f) * 0.3f;
      s.crack = hairline.mask(u, v, n);
      s.salt = std::max(s.salt, hairline.mask(u, v + 1.5f / n, n) * 0.35f);

      const Warped sw = domainWarp(u, v, 0.1f, stainWarp);
      s.stain = smoothstep(0.15f, 0.45f, fbm(sw.u, sw.v, stainNoise));

      s.height = 1.2f * fbm(u, v, toneNoise) + 0.5f * mottle + 0.3f * ply + 0.25f * grain - 1.6f * s.pit -
                 2.0f * s.groove + 0.8f * s.lip - 4.0f * s.tieCone - 3.0f * s.tieHole - 0.6f * s.plugGap -
                 0.6f * s.liftLine - 0.8f * s.crack;
      samples[static_cast<size_t>(y) * n + x] = s;
      height.at(x, y) = s.height;
    }
  }

  const Field cavity = highPass(height, 3);
  const ColourRamp ramp({{0.0f, hexColour(0x4f5355)},
                         {0.35f, hexColour(0x6c6f71)},
                         {0.7f, hexColour(0x87898a)},
                         {1.0f, hexColour(0x9e9e9a)}});
  const Fbm gritNoise{.frequency = 256, .octaves = 1, .seed = 40};
  Image colour(n, n, 3);
  for (int y = 0; y < n; ++y) {
    for (int x = 0; x < n; ++x) {
      const float u = pixelCentre(x, n);
      const float v = pixelCentre(y, n);
      const ConcreteSample& s = samples[static_cast<size_t>(y) * n + x];
      const float grit = fbm(u, v, gritNoise);
      Colour c = ramp.sample(clamp01(s.tone + grit * 0.08f));
      c = mix(c, multiply(c, hexColour(0xbdb3a3)), s.stain * 0.5f);
      c = mix(c, hexColour(0x37352f), s.grime * 0.6f);
      c = mix(c, hexColour(0xb9bab4), clamp01(s.salt));
      c = mix(c, mix(hexColour(0x5b3a24), hexColour(0x8b5a34), s.rust), clamp01(s.rust * 1.1f));
      c = mix(c, scale(c, 0.72f), s.groove * 0.6f + s.liftLine * 0.25f);
      // Grout plugs: a slightly warmer, smoother mix, ringed by a shrinkage gap.
      const Colour plugColour = multiply(ramp.sample(0.62f + grit * 0.03f), hexColour(0xf2ece2));
      c = mix(c, plugColour, s.plug);
      c = scale(c, 1.0f - 0.35f * s.plugGap);
      c = scale(c, 1.0f - 0.3f * s.tieCone);
      c = mix(c, hexColour(0x1c1a19), s.tieHole * 0.9f);
      c = mix(c, hexColour(0x34322f), s.crack * 0.55f);
      c = mix(c, scale(c, 0.5f), s.pit * 0.85f);
      c = applyCavity(c, cavity.get(x, y), 0.09f);
      colour.setColour(x, y, c);
    }
  }
  // Panel joints and the pour joint were laid out on the texture's edges; move them inside so
  // the edges carry nothing but plain concrete.
  return rolled({std::move(colour), std::move(height), 1.6f}, n / 4, n / 2);
}

// ---------------------------------------------------------------------------------------------
// Stone blocks

namespace {

struct Course {
  int y0;
  int y1;
  int offset;
  std::vector<int> edges;  // block boundaries along the course, from 0 to size
};

// Uneven courses of blocks whose widths and heights add up exactly to the tile, so the wall
// repeats without a seam.
std::vector<Course> layOutCourses(int size, Rng& rng) {
  const float k = static_cast<float>(size) / 512.0f;
  const std::vector<int> heights512 = {124, 136, 116, 136};
  std::vector<Course> courses;
  int y = 0;
  for (size_t i = 0; i < heights512.size(); ++i) {
    Course c;
    c.y0 = y;
    c.y1 = (i + 1 == heights512.size()) ? size : y + static_cast<int>(std::lround(heights512[i] * k));
    y = c.y1;
    c.offset = rng.below(size);
    int x = 0;
    c.edges.push_back(0);
    while (true) {
      const int w = static_cast<int>(std::lround(rng.range(170.0f, 300.0f) * k));
      if (size - (x + w) < static_cast<int>(130 * k)) {
        c.edges.push_back(size);
        break;
      }
      x += w;
      c.edges.push_back(x);
    }
    // Keep every head joint clear of the texture's left and right edges, so the edges carry
    // stone faces and a joint never straddles the wrap.
    const int clearance = static_cast<int>(20 * k);
    for (int attempt = 0; attempt < 64; ++attempt) {
      bool clear = true;
      for (int e : c.edges) {
        const int at = (e + c.offset) % size;
        if (at < clearance || at > size - clearance) clear = false;
      }
      if (clear) break;
      c.offset = rng.below(size);
    }
    courses.push_back(c);
  }
  return courses;
}

float roundBoxDistance(float px, float py, float halfW, float halfH, float radius) {
  const float qx = std::fabs(px) - halfW + radius;
  const float qy = std::fabs(py) - halfH + radius;
  const float ox = std::max(qx, 0.0f);
  const float oy = std::max(qy, 0.0f);
  return std::sqrt(ox * ox + oy * oy) + std::min(std::max(qx, qy), 0.0f) - radius;
}

struct StoneSample {
  float height = 0.0f;
  float stone = 0.0f;    // 1 on a block face, 0 in mortar
  float inset = 0.0f;    // pixels from the block's edge
  float fromTop = 0.0f;  // pixels below the block's top edge
  float facet = 0.0f;    // tooled relief of the face, 0-1
  int block = 0;
};

}  // namespace

TextureMaps makeWallStone(int size) {
  const int n = size;
  Rng rng(0x57011EBull);
  const std::vector<Course> courses = layOutCourses(n, rng);

  struct BlockLook {
    Colour base;
    float pillow;
    bool veined;
    float roughness;
    float seedShift;
  };
  std::vector<BlockLook> looks(64);
  for (BlockLook& b : looks) {
    b.base = scale(hexColour(0x767778), rng.range(0.8f, 1.14f));
    // A few blocks from another part of the quarry: a touch warmer or bluer.
    b.base = mix(b.base, hexColour(rng.chance(0.5f) ? 0x6a7480 : 0x82786b), rng.range(0.0f, 0.25f));
    b.pillow = rng.range(1.5f, 4.0f);
    b.veined = rng.chance(0.35f);
    b.roughness = rng.range(0.7f, 1.3f);
    b.seedShift = rng.unit();
  }

  const Fbm edgeWarp{.frequency = 6, .octaves = 3, .seed = 51};
  const Fbm chipNoise{.frequency = 7, .octaves = 4, .seed = 52};
  const Fbm chipNoiseSmall{.frequency = 20, .octaves = 3, .seed = 59};
  const Fbm mortarWidth{.frequency = 5, .octaves = 3, .seed = 69};
  const Fbm edgeRough{.frequency = 48, .octaves = 3, .seed = 53};
  const Fbm faceNoise{.frequency = 6, .octaves = 6, .gain = 0.55f, .seed = 54};
  const Fbm mortarNoise{.frequency = 64, .octaves = 3, .seed = 55};

  std::vector<StoneSample> samples(static_cast<size_t>(n) * n);
  Field height(n, n);
  const float scaleK = static_cast<float>(n) / 512.0f;
  const float mortarHalf = 3.5f * scaleK;
  for (int y = 0; y < n; ++y) {
    for (int x = 0; x < n; ++x) {
      const float u = pixelCentre(x, n);
      const float v = pixelCentre(y, n);
      // Warp the lookup so block edges wander like dressed stone, not ruled lines.
      const Warped w = domainWarp(u, v, 4.0f / n, edgeWarp);
      float wy = w.v * n;
      wy -= std::floor(wy / n) * n;
      size_t ci = 0;
      while (ci + 1 < courses.size() && wy >= courses[ci].y1) ++ci;
      const Course& c = courses[ci];
      float wx = w.u * n - static_cast<float>(c.offset);
      wx -= std::floor(wx / n) * n;
      size_t bi = 1;
      while (bi + 1 < c.edges.size() && wx >= c.edges[bi]) ++bi;
      const float x0 = static_cast<float>(c.edges[bi - 1]);
      const float x1 = static_cast<float>(c.edges[bi]);
      const float cx = 0.5f * (x0 + x1);
      const float cy = 0.5f * (c.y0 + c.y1);
      const float halfW = 0.5f * (x1 - x0) - mortarHalf;
      const float halfH = 0.5f * static_cast<float>(c.y1 - c.y0) - mortarHalf;
      const float sd = roundBoxDistance(wx - cx, wy - cy, halfW, halfH, 7.0f * scaleK);
      // Chipped arrises: the edge is eaten back by noise, deeply in a few places.
      const float chip = 2.2f * scaleK * (0.5f + 0.5f * fbm(u, v, edgeRough)) +
                         4.0f * scaleK * smoothstep(0.0f, 0.6f, fbm(u, v, chipNoiseSmall)) +
                         16.0f * scaleK * smoothstep(0.15f, 0.7f, fbm(u, v, chipNoise)) -
                         1.5f * scaleK * fbm(u, v, mortarWidth);
      const float inset = -sd - chip;

      StoneSample s;
      s.block = static_cast<int>(ci * 16 + bi) % static_cast<int>(looks.size());
      const BlockLook& look = looks[static_cast<size_t>(s.block)];
      s.inset = inset;
      s.fromTop = wy - static_cast<float>(c.y0);
      s.stone = smoothstep(0.0f, 1.2f, inset);
      const float nx = (wx - cx) / std::max(1.0f, halfW);
      const float ny = (wy - cy) / std::max(1.0f, halfH);
      const float pillow = look.pillow * (1.0f - 0.5f * (nx * nx * nx * nx + ny * ny * ny * ny));
      const float bevel = 3.5f * smoothstep(0.0f, 12.0f * scaleK, inset);
      // Tooled face: broad lumps where the mason's pitching tool took off spalls.
      const Worley lumps = worley(u + look.seedShift, v, 12, 56);
      s.facet = clamp01(1.0f - lumps.f1 * lumps.f1 * 1.2f);
      const Worley pits = worley(u, v, 110, 57);
      const float pit =
          smoothstep(0.3f, 0.1f, pits.f1) * (hashUnit(static_cast<int>(pits.id), 0, 58) < 0.2f ? 1.0f : 0.0f);
      const float face = look.roughness * (1.8f * fbm(u + look.seedShift, v, faceNoise) + 3.2f * s.facet);
      const float stoneH = 5.0f + bevel + pillow + face - 0.5f * pit;
      const float mortarH = 0.7f * fbm(u, v, mortarNoise);
      s.height = lerp(mortarH, stoneH, s.stone);
      samples[static_cast<size_t>(y) * n + x] = s;
      height.at(x, y) = s.height;
    }
  }

  const Field cavity = highPass(height, 5);
  const Fbm mottle{.frequency = 5, .octaves = 5, .seed = 60};
  const Fbm grainFine{.frequency = 96, .octaves = 2, .seed = 61};
  const Fbm veinNoise{.frequency = 3, .octaves = 4, .seed = 63};
  const Fbm veinWarp{.frequency = 4, .octaves = 3, .seed = 64};
  const Fbm damp{.frequency = 2, .octaves = 5, .seed = 65};
  const Fbm washNoise{.frequency = 1, .octaves = 3, .seed = 66, .stretchX = 48, .stretchY = 3};
  const Fbm saltNoise{.frequency = 10, .octaves = 4, .seed = 67};
  const Fbm seepNoise{.frequency = 1, .octaves = 4, .seed = 70, .stretchX = 32, .stretchY = 3};
  Image colour(n, n, 3);
  for (int y = 0; y < n; ++y) {
    for (int x = 0; x < n; ++x) {
      const float u = pixelCentre(x, n);
      const float v = pixelCentre(y, n);
      const StoneSample& s = samples[static_cast<size_t>(y) * n + x];
      const BlockLook& look = looks[static_cast<size_t>(s.block)];

      Colour stone = look.base;
      stone = scale(stone, 0.88f + 0.16f * fbm(u + look.seedShift, v, mottle));
      // Crystals: every small cell its own shade, like the grains of a granite.
      const Worley crystal = worley(u, v, 150, 62);
      const float shade = hashUnit(static_cast<int>(crystal.id), 0, 68);
      stone = scale(stone, 0.9f + 0.18f * shade + 0.06f * fbm(u, v, grainFine));
      if (shade > 0.93f) stone = mix(stone, hexColour(0x2e3033), 0.5f);
      if (look.veined) {
        const Warped vw = domainWarp(u, v, 0.15f, veinWarp);
        const float vein = smoothstep(0.9f, 0.98f, ridged(vw.u + look.seedShift, vw.v, veinNoise));
        stone = mix(stone, hexColour(0xa3a5a2), vein * 0.55f);
      }
      // The raised lumps catch less grime than the hollows between them.
      stone = scale(stone, 0.84f + 0.24f * s.facet);
      // Worn, paler arrises.
      stone = mix(stone, scale(stone, 1.1f), smoothstep(7.0f, 1.5f, s.inset) * 0.25f);
      // Dirt washed down from the bed joint above each block.
      const float wash =
          std::exp(-s.fromTop / (26.0f * n / 512.0f)) * smoothstep(-0.2f, 0.5f, fbm(u, v, washNoise));
      stone = mix(stone, hexColour(0x39352f), wash * 0.5f);

      Colour mortar = mix(hexColour(0x484642), hexColour(0x5f5c57), 0.5f + 0.5f * fbm(u, v, mortarNoise));
      mortar = scale(mortar, 0.8f + 0.2f * shade);
      mortar = mix(mortar, hexColour(0xa6a59d), smoothstep(0.25f, 0.65f, fbm(u, v, saltNoise)) * 0.55f);

      Colour c = mix(mortar, stone, s.stone);
      // Seepage: damp patches and dark runs down the face of the wall.
      const float wet = smoothstep(0.0f, 0.55f, fbm(u, v, damp));
      const float runs =
          smoothstep(0.2f, 0.6f, fbm(u, v, seepNoise)) * smoothstep(-0.1f, 0.4f, fbm(u, v, damp));
      c = scale(c, 1.0f - 0.25f * wet - 0.25f * runs);
      c = applyCavity(c, cavity.get(x, y), 0.07f);
      colour.setColour(x, y, c);
    }
  }
  // Half a course down, so no bed joint lies on the texture's edge.
  return rolled({std::move(colour), std::move(height), 1.3f}, 0,
                (courses.front().y1 - courses.front().y0) / 2);
}

// ---------------------------------------------------------------------------------------------
// Board-formed ceiling

TextureMaps makeCeiling(int size) {
  const int n = size;
  const float k = static_cast<float>(n) / 512.0f;
  Rng rng(0xCE11146ull);
  const int boards = 8;
  struct Board {
    float step;  // height offset of the board's imprint
    float tone;
    float jointU;  // where the board's butt joint falls
  };
  std::vector<Board> rows(boards);
  for (Board& b : rows) {
    b.step = rng.range(-0.8f, 0.8f);
    b.tone = rng.range(-0.09f, 0.09f);
    b.jointU = rng.unit();
  }
  CrackPath crack(
      rng, 0.05f, 0.58f, 0.15f,
      {.steps = 40, .stepLength = 0.02f, .wander = 0.3f, .branchChance = 0.05f, .width = 0.9f * k});
  // Anchor bolts left from fittings long since taken down.
  struct Anchor {
    float u, v;
  };
  const Anchor anchors[] = {{0.27f, 0.2f}, {0.74f, 0.83f}};

  const Fbm grain{.frequency = 1, .octaves = 5, .gain = 0.6f, .seed = 71, .stretchX = 3, .stretchY = 56};
  const Fbm tone{.frequency = 2, .octaves = 6, .gain = 0.55f, .seed = 72};
  const Fbm bloomNoise{.frequency = 3, .octaves = 5, .seed = 73};
  const Fbm bloomWarp{.frequency = 3, .octaves = 3, .seed = 74};
  const Fbm soot{.frequency = 2, .octaves = 5, .seed = 75};
  const Fbm saltNoise{.frequency = 10, .octaves = 4, .seed = 77};
  const Fbm fine{.frequency = 160, .octaves = 2, .seed = 78};
  const Fbm detail{.frequency = 12, .octaves = 3, .seed = 79};

  struct CeilingSample {
    float board = 0.0f;
    float grain = 0.0f;
    float joint = 0.0f;
    float bloom = 0.0f;
    float tide = 0.0f;
    float crack = 0.0f;
    float salt = 0.0f;
    float anchor = 0.0f;
    float anchorRust = 0.0f;
  };
  std::vector<CeilingSample> samples(static_cast<size_t>(n) * n);
  Field height(n, n);
  const float boardH = static_cast<float>(n) / boards;
  for (int y = 0; y < n; ++y) {
    for (int x = 0; x < n; ++x) {
      const float u = pixelCentre(x, n);
      const float v = pixelCentre(y, n);
      CeilingSample s;
      const int bi = std::min(boards - 1, static_cast<int>(static_cast<float>(y) / boardH));
      const Board& b = rows[static_cast<size_t>(bi)];
      const float inBoard = static_cast<float>(y) + 0.5f - bi * boardH;
      const float edgeDist = std::min(inBoard, boardH - inBoard);
      const float buttDist = std::fabs(wrapDelta(u, b.jointU)) * n;
      // Concrete squeezed between the boards leaves thin raised lines.
      s.joint =
          std::max(std::exp(-edgeDist * edgeDist / (1.2f * k)), std::exp(-buttDist * buttDist / (0.8f * k)));
      s.board = b.tone;
      s.grain = fbm(u, v + 0.173f * bi, grain);

      // Water blooms: where the slab leaked, with tide lines where each wetting stopped.
      const Warped w = domainWarp(u, v, 0.08f, bloomWarp);
      const float wet = fbm(w.u, w.v, bloomNoise);
      s.bloom = smoothstep(0.24f, 0.45f, wet) * (0.6f + 0.4f * fbm(u, v, detail));
      s.tide = std::exp(-(wet - 0.24f) * (wet - 0.24f) / 0.00012f) +
               0.5f * std::exp(-(wet - 0.34f) * (wet - 0.34f) / 0.0001f);

      const float cd = crack.distance(u, v, n);
      s.crack = smoothstep(1.0f, -0.3f, cd);
      // Salt crust leaches out along the crack, heavier below it.
      const float below = crack.distance(u, v - 4.0f / n, n);
      s.salt =
          smoothstep(9.0f * k, 0.0f, std::min(cd, below)) * smoothstep(-0.2f, 0.5f, fbm(u, v, saltNoise));
      for (const Anchor& a : anchors) {
        const float d = wrapDistance(u, v, a.u, a.v) * n;
        s.anchor = std::max(s.anchor, smoothstep(3.5f * k, 2.5f * k, d));
        s.anchorRust =
            std::max(s.anchorRust, smoothstep(14.0f * k, 3.0f * k, d) * (0.6f + 0.4f * fbm(u, v, saltNoise)));
      }

      const float h = 0.9f * s.grain + b.step + 0.8f * s.joint + 0.6f * fbm(u, v, tone) +
                      0.25f * fbm(u, v, detail) - 1.4f * s.crack + 0.5f * s.salt + 0.15f * fbm(u, v, fine) -
                      2.5f * s.anchor;
      samples[static_cast<size_t>(y) * n + x] = s;
      height.at(x, y) = h;
    }
  }

  const Field cavity = highPass(height, 3);
  const ColourRamp ramp(
      {{0.0f, hexColour(0x474b4e)}, {0.5f, hexColour(0x65686b)}, {1.0f, hexColour(0x838585)}});
  Image colour(n, n, 3);
  for (int y = 0; y < n; ++y) {
    for (int x = 0; x < n; ++x) {
      const float u = pixelCentre(x, n);
      const float v = pixelCentre(y, n);
      const CeilingSample& s = samples[static_cast<size_t>(y) * n + x];
      const float t = 0.5f + 0.4f * fbm(u, v, tone) + 0.1f * fbm(u, v, detail);
      Colour c = ramp.sample(clamp01(t + s.board + 0.1f * s.grain + 0.06f * fbm(u, v, fine)));
      c = mix(c, scale(c, 1.12f), s.joint * 0.4f);
      c = scale(c, 1.0f - 0.3f * smoothstep(0.0f, 0.6f, fbm(u, v, soot)));
      c = mix(c, multiply(c, hexColour(0xbcb2a0)), s.bloom * 0.5f);
      c = mix(c, hexColour(0x5a4934), clamp01(s.tide) * 0.22f);
      c = mix(c, hexColour(0x6b4226), s.anchorRust * 0.6f);
      c = mix(c, hexColour(0xb9bab4), s.salt * 0.45f);
      c = mix(c, hexColour(0x2a2927), s.crack * 0.6f);
      c = mix(c, hexColour(0x1a1918), s.anchor * 0.9f);
      c = applyCavity(c, cavity.get(x, y), 0.1f);
      colour.setColour(x, y, c);
    }
  }
  // Half a board down, so no board joint lies on the texture's edge.
  return rolled({std::move(colour), std::move(height), 1.4f}, 0, n / (2 * boards));
}

}  // namespace engine::texgen
