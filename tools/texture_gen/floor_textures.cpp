/*
 * Builds two square floor materials as a colour image plus a height field, in two passes over the
 * pixels. The first pass works out masks such as grout, chips, joints and cracks, stores them per
 * pixel and writes the height. The second reads those masks back to paint the colour, so that
 * dirt, damage and relief line up. Between the passes the finished height is high-pass filtered,
 * because the cavity shading needs neighbours on all sides. Layout comes from a generator with a
 * fixed seed whose draws are consumed in order, so an added or moved draw changes everything drawn
 * after it.
 */
#include "tools/texture_gen/floor_textures.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "tools/texture_gen/crack_paths.h"
#include "tools/texture_gen/noise.h"

namespace engine::texgen {
namespace {

// Sampling at the middle of the pixel matches the half-pixel offset in Field::sample. For n = 512,
// pixel 0 lies at 0.00098 and pixel 511 at 0.99902, so neither seam edge is hit exactly.
float pixelCentre(int i, int n) { return (static_cast<float>(i) + 0.5f) / static_cast<float>(n); }

// Brightens raised spots and darkens hollows. With depthScale 0.1, a cavity of -1.5 gives a factor
// of 0.85. The limits are lopsided: darkening may go down to half, while brightening stops at
// 1.12, so ridges do not glow.
Colour applyCavity(const Colour& c, float cavity, float depthScale) {
  return scale(c, std::clamp(1.0f + cavity * depthScale, 0.5f, 1.12f));
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Ceramic tiles

TextureMaps makeFloorTiles(int size) {
  const int n = size;
  const int perSide = 4;
  const float tilePx = static_cast<float>(n) / perSide;
  // Pixel lengths below are written for a 512 texture and multiplied by k, which is 2 at 1024, so
  // grout and cracks keep their proportions.
  const float k = static_cast<float>(n) / 512.0f;
  Rng rng(0x711E5ull);

  struct Tile {
    Colour base;
    float tiltX, tiltY;  // uneven bedding: each tile sits a little askew
    float chipAmount;
    bool cracked;
    bool shattered;
    CrackPath crack;
  };
  std::vector<Tile> tiles(perSide * perSide);
  for (int ty = 0; ty < perSide; ++ty) {
    for (int tx = 0; tx < perSide; ++tx) {
      Tile& t = tiles[static_cast<size_t>(ty * perSide + tx)];
      // The checkerboard carries on across the wrap because perSide is even; an odd count would
      // put two tiles of the same shade side by side at the seam.
      const bool light = (tx + ty) % 2 == 0;
      t.base = light ? hexColour(0x969995) : hexColour(0x62686b);
      t.base = scale(t.base, rng.range(0.93f, 1.05f));
      // Height change per pixel along x. On a 128-pixel tile the largest tilt moves an edge by
      // 0.006 * 64, about 0.38.
      t.tiltX = rng.range(-0.006f, 0.006f);
      t.tiltY = rng.range(-0.006f, 0.006f);
      t.chipAmount = rng.range(0.0f, 1.0f);
      t.cracked = rng.chance(0.2f);
      t.shattered = false;
    }
  }
  // One tile took a heavy blow: cracks run out from a point of impact.
  tiles[9].shattered = true;
  // Index 9 is column 1 of row 2. The loop below skips tiles whose cracked flag is off, so
  // shattered has no effect by itself.
  tiles[9].cracked = true;
  // A replacement tile from a later batch, a shade warmer than its neighbours.
  tiles[6].base = hexColour(0x8e8c85);
  // Crack paths are laid out in texture units, where the whole image spans 0 to 1. Tile 9 starts
  // at (0.25, 0.5), which puts its point of impact at (0.3625, 0.6375).
  for (int i = 0; i < perSide * perSide; ++i) {
    Tile& t = tiles[static_cast<size_t>(i)];
    if (!t.cracked) continue;
    const float ox = static_cast<float>(i % perSide) / perSide;
    const float oy = static_cast<float>(i / perSide) / perSide;
    const float span = 1.0f / perSide;
    if (t.shattered) {
      const float cu = ox + span * 0.45f;
      const float cv = oy + span * 0.55f;
      for (int c = 0; c < 6; ++c) {
        // 1.047 radians is a sixth of a turn, so six rays go all the way round. The jitter of 0.3
        // either way still leaves neighbouring rays at least 0.44 radians apart at the start.
        const float a = static_cast<float>(c) * 1.047f + rng.range(-0.3f, 0.3f);
        t.crack.merge(CrackPath(rng, cu, cv, a,
                                {.steps = 9,
                                 .stepLength = span * 0.08f,
                                 .wander = 0.35f,
                                 .branchChance = 0.15f,
                                 .width = 0.8f * k}));
      }
    } else {
      // A crack enters from one edge and runs across.
      const int side = rng.below(4);
      // Both coordinates are drawn before the chosen side overwrites one of them, so the number of
      // draws here does not depend on the side. The 0.2 to 0.8 range keeps the entry point away
      // from the corners.
      float u = ox + span * rng.range(0.2f, 0.8f);
      float v = oy + span * rng.range(0.2f, 0.8f);
      float a = 0.0f;
      if (side == 0) {
        v = oy;
        a = 1.57f;
      }
      if (side == 1) {
        v = oy + span;
        a = -1.57f;
      }
      if (side == 2) {
        u = ox;
        a = 0.0f;
      }
      if (side == 3) {
        u = ox + span;
        a = 3.14f;
      }
      // The heading points inward from the chosen edge, and the jitter of half a radian is too
      // small to turn it back out. Fourteen steps of 0.075 add up to 1.05 tile widths, enough to
      // cross the tile.
      t.crack = CrackPath(rng, u, v, a + rng.range(-0.5f, 0.5f),
                          {.steps = 14,
                           .stepLength = span * 0.075f,
                           .wander = 0.35f,
                           .branchChance = 0.08f,
                           .width = 0.7f * k});
    }
  }

  const Fbm edgeWarp{.frequency = 16, .octaves = 2, .seed = 201};
  const Fbm chipNoise{.frequency = 20, .octaves = 4, .seed = 202};
  const Fbm wear{.frequency = 2, .octaves = 5, .seed = 203};
  // Sampled in both passes at the same coordinates, so the small bumps it adds to the glaze height
  // are also slightly paler in the colour.
  const Fbm surface{.frequency = 24, .octaves = 3, .seed = 204};
  const Fbm groutNoise{.frequency = 96, .octaves = 2, .seed = 205};
  const Fbm grime{.frequency = 3, .octaves = 5, .seed = 206};
  const Fbm stainWarp{.frequency = 4, .octaves = 3, .seed = 207};
  const Fbm stainNoise{.frequency = 3, .octaves = 4, .seed = 208};
  const Fbm scratchNoise{.frequency = 2, .octaves = 3, .seed = 209, .stretchX = 32, .stretchY = 1};
  const Fbm glazeDots{.frequency = 200, .octaves = 1, .seed = 210};
  const Fbm grimeFine{.frequency = 40, .octaves = 3, .seed = 213};

  // What the height pass learns about a pixel, kept for the colour pass so that neither has to
  // repeat the warp and the tile lookup.
  struct TileSample {
    float tile = 0.0f;  // 1 on glaze, 0 in grout
    float chip = 0.0f;  // 1 where the glaze has broken away
    float crack = 0.0f;
    // Goes negative inside the grout, down to minus groutHalf at the line's middle.
    float edge = 0.0f;  // pixels from the tile edge
    // Grout pixels have an index too: that of the cell they fall in.
    int index = 0;
  };
  std::vector<TileSample> samples(static_cast<size_t>(n) * n);
  Field height(n, n);
  // Half of the line belongs to each neighbouring tile, so the full gap is 5.2 pixels at 512.
  const float groutHalf = 2.6f * k;
  for (int y = 0; y < n; ++y) {
    for (int x = 0; x < n; ++x) {
      const float u = pixelCentre(x, n);
      const float v = pixelCentre(y, n);
      // The strength is 0.7 of a pixel in texture units, just enough to keep the tile edges from
      // looking ruled.
      const Warped w = domainWarp(u, v, 0.7f / n, edgeWarp);
      float wx = w.u * n;
      float wy = w.v * n;
      // The warp can push a point past the border. At n = 512, -0.3 becomes 511.7 and lands in the
      // last column; left alone it would truncate to column 0 with a negative lx.
      wx -= std::floor(wx / n) * n;
      wy -= std::floor(wy / n) * n;
      // Rounding in the wrap can give exactly n, which would be column 4, so the index is capped
      // at 3.
      const int tx = std::min(perSide - 1, static_cast<int>(wx / tilePx));
      const int ty = std::min(perSide - 1, static_cast<int>(wy / tilePx));
      const float lx = wx - tx * tilePx;
      const float ly = wy - ty * tilePx;
      // Distance to the nearest of the four sides, less the grout. With a 128-pixel tile and k =
      // 1, lx = 10 and ly = 60 give 7.4.
      const float edge = std::min(std::min(lx, tilePx - lx), std::min(ly, tilePx - ly)) - groutHalf;
      TileSample s;
      s.index = ty * perSide + tx;
      const Tile& t = tiles[static_cast<size_t>(s.index)];
      s.edge = edge;
      s.tile = smoothstep(0.0f, 1.0f, edge);
      // Chips bite into the edges, deeper on tiles that have had a hard life.
      const float chipDepth =
          (1.5f + 9.0f * t.chipAmount * k) * smoothstep(0.25f, 0.75f, fbm(u, v, chipNoise));
      // The edges run high to low, so the mask falls from 1 to 0 as edge grows. With chipDepth 6,
      // a pixel 5 in from the edge is fully chipped and one 7 in is untouched. The factor s.tile
      // keeps chips out of the grout.
      s.chip = s.tile * smoothstep(chipDepth + 0.5f, chipDepth - 0.5f, edge);
      s.crack = s.tile * t.crack.mask(u, v, n);

      const float bevel = smoothstep(0.0f, 3.5f * k, edge);
      // Measured from the tile's centre, so a tilted tile rises on one side as much as it sinks on
      // the other.
      const float tilt = t.tiltX * (lx - tilePx * 0.5f) + t.tiltY * (ly - tilePx * 0.5f);
      // Before noise and tilt the layers stand at 3.8 for glaze, 2.2 for clay and 0 for grout, so
      // a chip drops about 1.6 and the grout stays lowest.
      const float glaze = 3.0f + 0.8f * bevel + tilt + 0.08f * fbm(u, v, surface);
      const float body = 2.2f + 0.5f * fbm(u, v, surface);  // the fired clay under the glaze
      const float grout = 0.4f * fbm(u, v, groutNoise);
      float h = lerp(grout, lerp(glaze, body, s.chip), s.tile);
      h -= 1.5f * s.crack;
      height.at(x, y) = h;
      samples[static_cast<size_t>(y) * n + x] = s;
    }
  }

  // A rust ring where a drum once stood, and a second fainter one.
  struct Ring {
    float u, v, r;
    float strength;
  };
  // Places are given before the final roll, which shifts everything by an eighth of the image: the
  // first ring ends up near (0.805, 0.435). Radii are fractions of the image width, 0.075 being
  // about 38 pixels at 512.
  const Ring rings[] = {{0.68f, 0.31f, 0.075f, 0.55f}, {0.2f, 0.77f, 0.07f, 0.25f}};

  const Field cavity = highPass(height, 3);
  Image colour(n, n, 3);
  for (int y = 0; y < n; ++y) {
    for (int x = 0; x < n; ++x) {
      const float u = pixelCentre(x, n);
      const float v = pixelCentre(y, n);
      const TileSample& s = samples[static_cast<size_t>(y) * n + x];
      const Tile& t = tiles[static_cast<size_t>(s.index)];
      const float worn = smoothstep(-0.1f, 0.5f, fbm(u, v, wear));
      Colour glaze = t.base;
      // Fired-in flecks of the glaze, and a slow cloudiness across each tile.
      const Worley fleck = worley(u, v, 170, 211);
      // Hashed from the cell's id, so the pixels of one cell share a shade.
      const float fleckShade = hashUnit(static_cast<int>(fleck.id), 0, 212);
      glaze = scale(glaze, 0.95f + 0.08f * fbm(u, v, surface) + 0.05f * (fleckShade - 0.5f));
      // The shade doubles as a lottery: cells above 0.96 get a dark speck, confined by f1 to the
      // area around the cell's point.
      if (fleckShade > 0.96f && fleck.f1 < 0.35f) glaze = scale(glaze, 0.78f);
      // Worn glaze goes dull and pale, and holds dirt in its scratches.
      glaze = mix(glaze, mix(glaze, hexColour(0x8d8b85), 0.5f), worn * 0.5f);
      const float scratch = smoothstep(0.55f, 0.8f, fbm(u, v, scratchNoise)) * worn;
      glaze = mix(glaze, scale(glaze, 0.82f), scratch * 0.5f);
      glaze = mix(glaze, scale(glaze, 0.8f), smoothstep(0.6f, 0.9f, fbm(u, v, glazeDots)) * 0.4f);
      // Dirt creeps in from the grout lines.
      const float nearGrout = std::exp(-std::max(0.0f, s.edge) / (5.0f * n / 512.0f));
      // nearGrout fades exponentially: at 512 it is 1 at the tile edge, 0.37 five pixels in and
      // 0.05 at fifteen.
      glaze = mix(glaze, hexColour(0x443f38), nearGrout * (0.3f + 0.25f * fbm(u, v, surface)));
      const Colour body = mix(hexColour(0x8a7f70), hexColour(0x6e665b), 0.5f + 0.5f * fbm(u, v, surface));
      // The order of layers matters: clay replaces the glaze along with its dirt, cracks darken
      // either one, and the grout goes in last. Stains are applied after that, so they run across
      // tile and grout alike.
      Colour tileColour = mix(glaze, body, s.chip);
      tileColour = mix(tileColour, hexColour(0x2a2724), s.crack * 0.75f);
      Colour grout = mix(hexColour(0x3a3631), hexColour(0x4f4a42), 0.5f + 0.5f * fbm(u, v, groutNoise));
      Colour c = mix(grout, tileColour, s.tile);

      const Warped sw = domainWarp(u, v, 0.08f, stainWarp);
      const float fineDirt = 0.6f + 0.4f * fbm(u, v, surface);
      const float stain = smoothstep(0.25f, 0.55f, fbm(sw.u, sw.v, stainNoise)) * fineDirt;
      // Multiplying tints the colour while keeping the detail beneath, where a plain blend toward
      // brown would flatten it.
      c = mix(c, multiply(c, hexColour(0xa8957a)), stain * 0.45f);
      const float g = smoothstep(-0.2f, 0.6f, fbm(u, v, grime)) * fineDirt;
      c = scale(c, 1.0f - 0.2f * g);
      // Ground-in dirt in ragged patches where feet turned.
      const float ground = smoothstep(0.2f, 0.35f, fbm(u, v, grime) + 0.3f * fbm(u, v, grimeFine));
      c = mix(c, multiply(c, hexColour(0x9c9384)), ground * 0.5f);
      // The same noise as for the stains but at a far smaller strength, so the rings wobble yet
      // still read as circles.
      const Warped rw = domainWarp(u, v, 0.012f, stainWarp);
      for (const Ring& r : rings) {
        const float d = wrapDistance(rw.u, rw.v, r.u, r.v) / r.r;
        // d is measured in ring radii, so the line sits at 1. It falls to 0.37 at about 3.5
        // percent of the radius to either side, while the second term leaves a quarter-strength
        // stain inside.
        const float ring = std::exp(-(d - 1.0f) * (d - 1.0f) / 0.0012f) + 0.25f * smoothstep(1.0f, 0.93f, d);
        c = mix(c, hexColour(0x6b4426), clamp01(ring) * r.strength * (0.5f + 0.5f * fineDirt));
      }
      c = applyCavity(c, cavity.get(x, y), 0.1f);
      colour.setColour(x, y, c);
    }
  }
  // Half a tile across and down, so the edges run through tile faces, not grout.
  return rolled({std::move(colour), std::move(height), 1.5f}, n / (2 * perSide), n / (2 * perSide));
}

// ---------------------------------------------------------------------------------------------
// Poured concrete slab

TextureMaps makeFloorConcrete(int size) {
  const int n = size;
  const float k = static_cast<float>(n) / 512.0f;
  Rng rng(0xF100C0ull);
  CrackPath cracks(
      rng, 0.18f, 0.1f, 1.2f,
      {.steps = 34, .stepLength = 0.022f, .wander = 0.4f, .branchChance = 0.05f, .width = 1.0f * k});
  // Drawn from the same generator, so changing the first crack also moves this one and the swirls.
  cracks.merge(CrackPath(
      rng, 0.9f, 0.62f, 2.7f,
      {.steps = 22, .stepLength = 0.02f, .wander = 0.4f, .branchChance = 0.04f, .width = 0.8f * k}));

  struct Swirl {
    float u, v, r;
  };
  std::vector<Swirl> swirls;
  // Braces evaluate their items from left to right, which fixes the order of the three draws;
  // plain function arguments would not guarantee it.
  for (int i = 0; i < 14; ++i) swirls.push_back({rng.unit(), rng.unit(), rng.range(0.08f, 0.2f)});
  struct Blot {
    float u, v, r;
  };
  const Blot oil[] = {{0.62f, 0.7f, 0.13f}, {0.3f, 0.4f, 0.07f}, {0.82f, 0.2f, 0.05f}};

  const Fbm tone{.frequency = 2, .octaves = 6, .gain = 0.55f, .seed = 221};
  const Fbm mottle{.frequency = 8, .octaves = 4, .seed = 222};
  const Fbm fine{.frequency = 128, .octaves = 2, .seed = 223, .valueLattice = true};
  const Fbm wearNoise{.frequency = 3, .octaves = 5, .seed = 224};
  const Fbm oilWarp{.frequency = 4, .octaves = 4, .seed = 225};
  const Fbm dampNoise{.frequency = 3, .octaves = 5, .seed = 235};
  const Fbm patchNoise{.frequency = 4, .octaves = 4, .seed = 239};
  const Fbm dust{.frequency = 2, .octaves = 5, .seed = 226};
  const Fbm scuff{.frequency = 1, .octaves = 4, .seed = 227, .stretchX = 3, .stretchY = 28};
  const Fbm spall{.frequency = 24, .octaves = 3, .seed = 228};

  // Masks shared by the two passes. They run from 0 to 1 except swirl, a signed sum of overlapping
  // arcs that can pass 1 in either direction.
  struct SlabSample {
    float joint = 0.0f;
    float spall = 0.0f;
    float crack = 0.0f;
    float crackHalo = 0.0f;
    float stone = 0.0f;
    float stoneTone = 0.0f;
    float pit = 0.0f;
    float swirl = 0.0f;
  };
  std::vector<SlabSample> samples(static_cast<size_t>(n) * n);
  Field height(n, n);
  for (int y = 0; y < n; ++y) {
    for (int x = 0; x < n; ++x) {
      const float u = pixelCentre(x, n);
      const float v = pixelCentre(y, n);
      SlabSample s;
      // Saw-cut control joints along the tile's edges, their arrises spalled in places.
      const float dj = std::min(std::fabs(wrapDelta(u, 0.0f)), std::fabs(wrapDelta(v, 0.0f))) * n;
      // dj is the pixel distance to the nearer wrap line. At 512 the cut is solid out to 1.2
      // pixels and gone at 2.2, on both sides of the seam.
      s.joint = smoothstep(2.2f * k, 1.2f * k, dj);
      // Masked by the joint so that broken edges do not deepen the cut itself.
      s.spall =
          smoothstep(0.3f, 0.7f, fbm(u, v, spall)) * smoothstep(7.0f * k, 2.0f * k, dj) * (1.0f - s.joint);
      const float cd = cracks.distance(u, v, n);
      // A distance of 0 already gives 0.87, and the mask is full from -0.3 down. The halo below
      // reaches five pixels out at 512, for dirt around the crack.
      s.crack = smoothstep(1.0f, -0.3f, cd);
      s.crackHalo = smoothstep(5.0f * k, 0.0f, cd);
      // Aggregate shows through where the surface has worn away.
      const float worn = smoothstep(0.0f, 0.5f, fbm(u, v, wearNoise));
      const Worley agg = worley(u, v, 90, 229);
      const float rStone = 0.25f + 0.2f * hashUnit(static_cast<int>(agg.id), 0, 230);
      // Each stone adds its own random share to the wear. With no wear a stone's mask stays below
      // about 0.08; from 0.8 upward the wear alone exposes it fully.
      s.stone = smoothstep(rStone, rStone - 0.1f, agg.f1) *
                smoothstep(0.2f, 0.8f, worn + 0.3f * hashUnit(static_cast<int>(agg.id), 1, 231));
      s.stoneTone = hashUnit(static_cast<int>(agg.id), 2, 232);
      const Worley pits = worley(u, v, 70, 233);
      // Roughly one cell in twenty holds a pit; elsewhere the mask keeps its zero.
      if (hashUnit(static_cast<int>(pits.id), 0, 234) < 0.05f) {
        const float r = 0.08f + 0.12f * hashUnit(static_cast<int>(pits.id), 1, 236);
        s.pit = smoothstep(r, r * 0.4f, pits.f1);
      }
      // Power-trowel marks: faint overlapping arcs.
      for (const Swirl& sw : swirls) {
        // The sine repeats every 0.024 of the image, about 12 pixels at 512. The two fades bring
        // it to zero at the centre and at the rim, so no arc ends in a hard edge.
        const float d = wrapDistance(u, v, sw.u, sw.v);
        if (d < sw.r)
          s.swirl +=
              std::sin(d * 260.0f) * smoothstep(sw.r, sw.r * 0.6f, d) * smoothstep(0.0f, sw.r * 0.3f, d);
      }
      // Joints cut deepest, then cracks, spalls and pits, while stones stand slightly proud. The
      // tone and mottle noise feed the colour ramp as well, which makes high areas paler.
      const float h = 0.9f * fbm(u, v, tone) + 0.25f * fbm(u, v, mottle) + 0.12f * fbm(u, v, fine) +
                      0.03f * s.swirl - 3.0f * s.joint - 1.3f * s.spall - 1.6f * s.crack + 0.5f * s.stone -
                      1.0f * s.pit;
      height.at(x, y) = h;
      samples[static_cast<size_t>(y) * n + x] = s;
    }
  }

  const Field cavity = highPass(height, 3);
  const ColourRamp ramp(
      {{0.0f, hexColour(0x45494c)}, {0.45f, hexColour(0x5f6366)}, {1.0f, hexColour(0x7d7f7f)}});
  Image colour(n, n, 3);
  for (int y = 0; y < n; ++y) {
    for (int x = 0; x < n; ++x) {
      const float u = pixelCentre(x, n);
      const float v = pixelCentre(y, n);
      const SlabSample& s = samples[static_cast<size_t>(y) * n + x];
      const float grit = fbm(u, v, fine);
      Colour c =
          ramp.sample(clamp01(0.5f + 0.4f * fbm(u, v, tone) + 0.15f * fbm(u, v, mottle) + 0.1f * grit));
      // Sand grains: each tiny cell its own shade, which keeps close-up views from going soft.
      const Worley sand = worley(u, v, 220, 237);
      c = scale(c, 0.95f + 0.1f * hashUnit(static_cast<int>(sand.id), 0, 238));
      // Burnished and stained patches with crisp, ragged edges: a broad mask thresholded
      // together with fine noise.
      const float patch =
          smoothstep(0.1f, 0.25f, fbm(u, v, patchNoise) + 0.3f * fbm(u, v, mottle) + 0.15f * grit);
      c = scale(c, 1.0f - 0.1f * patch);
      // A negative swirl extrapolates the mix and darkens instead; this relies on mix leaving its
      // factor unclamped.
      c = mix(c, scale(c, 1.05f), s.swirl * 0.15f);
      const Colour pebble = mix(hexColour(0x504d49), hexColour(0x7b7a75), s.stoneTone);
      c = mix(c, pebble, s.stone * 0.6f);
      c = scale(c, 1.0f - 0.22f * smoothstep(0.05f, 0.55f, fbm(u, v, dampNoise)));
      // Grey dust lies in the quiet parts; scuffs where things were dragged.
      c = mix(c, hexColour(0x8a8985), smoothstep(0.15f, 0.45f, fbm(u, v, dust) + 0.25f * grit) * 0.28f);
      c = mix(c, hexColour(0x2f2e2c), smoothstep(0.35f, 0.7f, fbm(u, v, scuff)) * 0.35f);
      // Oil soaked in long ago: soft, irregular, darkest where it pooled.
      const Warped ow = domainWarp(u, v, 0.09f, oilWarp);
      for (const Blot& b : oil) {
        // In units of the blot's radius: the soak is strongest inside 0.2 and gone at 1, while the
        // rim peaks at 0.9 and falls to 0.37 at 0.8 and 1.0.
        const float d = wrapDistance(ow.u, ow.v, b.u, b.v) / b.r;
        const float soak = smoothstep(1.0f, 0.2f, d) * (0.7f + 0.3f * fbm(u, v, mottle));
        const float rim = std::exp(-(d - 0.9f) * (d - 0.9f) / 0.01f);
        c = mix(c, hexColour(0x23211e), soak * 0.5f);
        c = mix(c, hexColour(0x2a2520), rim * 0.15f);
      }
      // Damage goes on after the stains, from the broad halo to the small pits, so that oil and
      // dust do not cover cracks and joints.
      c = mix(c, hexColour(0x2d2b28), s.crackHalo * 0.18f);
      c = mix(c, hexColour(0x34312d), s.spall * 0.5f);
      c = mix(c, hexColour(0x25231f), s.joint * 0.85f);
      c = mix(c, hexColour(0x2b2926), s.crack * (0.45f + 0.2f * fbm(u, v, mottle)));
      c = mix(c, scale(c, 0.6f), s.pit);
      c = applyCavity(c, cavity.get(x, y), 0.1f);
      colour.setColour(x, y, c);
    }
  }
  // The saw cuts were laid on the edges; move them to the middle of the texture.
  return rolled({std::move(colour), std::move(height), 1.4f}, n / 2, n / 2);
}

}  // namespace engine::texgen
