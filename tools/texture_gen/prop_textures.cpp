#include "tools/texture_gen/prop_textures.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "tools/texture_gen/noise.h"

namespace engine::texgen {
namespace {

float pixelCentre(int i, int n) { return (static_cast<float>(i) + 0.5f) / static_cast<float>(n); }

Colour applyCavity(const Colour& c, float cavity, float depthScale) {
  return scale(c, std::clamp(1.0f + cavity * depthScale, 0.5f, 1.15f));
}

// Short straight scratches scattered over the texture (wrapping), for bare metal showing
// through paint or bright lines in steel.
struct Scratch {
  float u0, v0, u1, v1;
  float strength;
};

std::vector<Scratch> scatterScratches(Rng& rng, int count, float minLength, float maxLength, float mainAngle,
                                      float spread) {
  std::vector<Scratch> out;
  for (int i = 0; i < count; ++i) {
    const float a = mainAngle + rng.range(-spread, spread);
    const float len = rng.range(minLength, maxLength);
    const float u = rng.unit();
    const float v = rng.unit();
    out.push_back({u, v, u + std::cos(a) * len, v + std::sin(a) * len, rng.range(0.3f, 1.0f)});
  }
  return out;
}

float scratchMask(const std::vector<Scratch>& scratches, float u, float v, int n) {
  float m = 0.0f;
  for (const Scratch& s : scratches) {
    const float d = wrapSegmentDistance(u, v, s.u0, s.v0, s.u1, s.v1) * n;
    if (d < 1.2f) m = std::max(m, smoothstep(1.2f, 0.2f, d) * s.strength);
  }
  return m;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Riveted steel panels

TextureMaps makeMetalPanel(int size) {
  const int n = size;
  const int panels = 2;
  const float panelPx = static_cast<float>(n) / panels;
  const float k = static_cast<float>(n) / 256.0f;
  Rng rng(0x3E7A1ull);
  const std::vector<Scratch> scratches = scatterScratches(rng, 40, 0.015f, 0.09f, 0.15f, 0.6f);
  struct Dent {
    float u, v, r, depth;
  };
  std::vector<Dent> dents;
  for (int i = 0; i < 5; ++i)
    dents.push_back({rng.unit(), rng.unit(), rng.range(0.03f, 0.07f), rng.range(0.6f, 1.5f)});

  const float rivetInset = 7.0f * k;
  const float rivetSpacing = panelPx / 8.0f;
  const float rivetRadius = 2.6f * k;

  const Fbm chipNoise{.frequency = 16, .octaves = 5, .seed = 401};
  const Fbm paintTone{.frequency = 3, .octaves = 5, .seed = 402};
  const Fbm brushed{.frequency = 1, .octaves = 3, .seed = 403, .stretchX = 4, .stretchY = 160};
  const Fbm rustNoise{.frequency = 12, .octaves = 4, .seed = 404};
  const Fbm drip{.frequency = 1, .octaves = 3, .seed = 405, .stretchX = 64, .stretchY = 3};
  const Fbm grime{.frequency = 4, .octaves = 4, .seed = 406};

  struct PanelSample {
    float seam = 0.0f;
    float rivet = 0.0f;
    float rivetRing = 0.0f;
    float edge = 0.0f;     // pixels from the panel's edge
    float fromTop = 0.0f;  // 0 at the panel's top, 1 at its bottom
    float slot = 0.0f;
    float slotLip = 0.0f;
    int panel = 0;
  };
  std::vector<PanelSample> samples(static_cast<size_t>(n) * n);
  Field height(n, n);
  for (int y = 0; y < n; ++y) {
    for (int x = 0; x < n; ++x) {
      const float u = pixelCentre(x, n);
      const float v = pixelCentre(y, n);
      PanelSample s;
      const int px = std::min(panels - 1, static_cast<int>(static_cast<float>(x) / panelPx));
      const int py = std::min(panels - 1, static_cast<int>(static_cast<float>(y) / panelPx));
      s.panel = py * panels + px;
      const float lx = static_cast<float>(x) + 0.5f - px * panelPx;
      const float ly = static_cast<float>(y) + 0.5f - py * panelPx;
      s.edge = std::min(std::min(lx, panelPx - lx), std::min(ly, panelPx - ly));
      s.fromTop = ly / panelPx;
      s.seam = smoothstep(1.6f * k, 0.6f * k, s.edge);
      // The panel's folded edge rises toward the seam, then drops into it.
      const float flange = smoothstep(1.0f * k, 3.0f * k, s.edge) * smoothstep(6.0f * k, 3.0f * k, s.edge);

      // Rivets in a ring around each panel.
      float rd = 1e9f;
      for (const float line : {rivetInset, panelPx - rivetInset}) {
        // Rivets on the vertical lines.
        const float ry = std::round((ly - rivetInset) / rivetSpacing) * rivetSpacing + rivetInset;
        if (ry >= rivetInset - 0.5f && ry <= panelPx - rivetInset + 0.5f)
          rd = std::min(rd, std::hypot(lx - line, ly - ry));
        // Rivets on the horizontal lines.
        const float rx = std::round((lx - rivetInset) / rivetSpacing) * rivetSpacing + rivetInset;
        if (rx >= rivetInset - 0.5f && rx <= panelPx - rivetInset + 0.5f)
          rd = std::min(rd, std::hypot(lx - rx, ly - line));
      }
      const float dome = rd < rivetRadius ? std::sqrt(1.0f - (rd / rivetRadius) * (rd / rivetRadius)) : 0.0f;
      s.rivet = smoothstep(rivetRadius + 0.5f, rivetRadius - 0.5f, rd);
      s.rivetRing = std::exp(-(rd - rivetRadius - 1.0f) * (rd - rivetRadius - 1.0f) / (1.5f * k));

      // The upper right panel is a vent: louvre slots with their lower lips bent out.
      float emboss = 0.0f;
      if (s.panel == 1) {
        const float slotW = panelPx * 0.56f;
        const float slotH = 5.0f * k;
        const float pitch = panelPx * 0.12f;
        for (int i = 0; i < 6; ++i) {
          const float cy = panelPx * 0.2f + i * pitch;
          const float dx = std::fabs(lx - panelPx * 0.5f) - slotW * 0.5f;
          const float dy = std::fabs(ly - cy) - slotH * 0.5f;
          const float d = std::max(dx, dy);
          s.slot = std::max(s.slot, smoothstep(0.5f, -0.5f, d));
          if (dx < 0.0f && ly > cy && ly < cy + slotH * 1.4f)
            s.slotLip = std::max(s.slotLip, 1.0f - (ly - cy) / (slotH * 1.4f));
        }
      } else {
        // Pressed stiffening frame inside the rivet line.
        const float inner = 16.0f * k;
        const float d = s.edge - inner;
        emboss = smoothstep(-1.5f * k, 1.5f * k, d) * smoothstep(9.0f * k, 6.0f * k, d);
      }
      float dent = 0.0f;
      for (const Dent& dd : dents) {
        const float d = wrapDistance(u, v, dd.u, dd.v) / dd.r;
        dent += dd.depth * std::exp(-d * d * 3.0f);
      }
      float h = 2.0f + 1.0f * flange + 1.2f * emboss - dent - 2.0f * s.seam + 0.04f * fbm(u, v, brushed);
      h += 2.0f * dome;
      h -= 2.5f * s.slot;
      h += 1.2f * s.slotLip;
      height.at(x, y) = h;
      samples[static_cast<size_t>(y) * n + x] = s;
    }
  }

  const Field cavity = highPass(height, 2);
  const Colour paint = hexColour(0x566166);
  const Colour steel = hexColour(0x9aa0a4);
  Image colour(n, n, 3);
  for (int y = 0; y < n; ++y) {
    for (int x = 0; x < n; ++x) {
      const float u = pixelCentre(x, n);
      const float v = pixelCentre(y, n);
      const PanelSample& s = samples[static_cast<size_t>(y) * n + x];
      // Each panel was painted on its own, and has faded on its own.
      const float panelShade = s.panel == 2 ? -0.06f : (s.panel == 1 ? 0.03f : 0.0f);
      Colour c = scale(paint, 0.9f + 0.16f * fbm(u, v, paintTone) + panelShade);
      c = mix(c, hexColour(0x6f7775),
              smoothstep(0.1f, 0.5f, fbm(u, v, paintTone) + 0.2f * fbm(u, v, chipNoise)) * 0.25f);
      // Paint flakes off first where hands, boots and bolts touched: edges and rivets.
      const float exposure = std::exp(-s.edge / (6.0f * n / 256.0f)) + 0.6f * s.rivetRing;
      const float chipValue = fbm(u, v, chipNoise) * 0.5f + 0.5f;
      const float chip = smoothstep(0.74f - 0.32f * exposure, 0.76f - 0.32f * exposure, chipValue);
      const Colour bare = scale(steel, 0.85f + 0.15f * fbm(u, v, brushed));
      c = mix(c, bare, chip);
      c = mix(c, scale(bare, 1.05f), scratchMask(scratches, u, v, n) * 0.45f);
      // Rust: in the seams, under flaking paint and around rivets, running down from them.
      const float rustBase = clamp01(0.8f * s.seam + 0.35f * s.rivetRing + chip * (0.3f + 0.5f * s.fromTop));
      const float rust = rustBase * smoothstep(-0.3f, 0.4f, fbm(u, v, rustNoise));
      const Colour rustColour =
          mix(hexColour(0x5c3419), hexColour(0x8e5427), 0.5f + 0.5f * fbm(u, v, rustNoise));
      c = mix(c, rustColour, clamp01(rust));
      c = mix(c, hexColour(0x6a4a33), smoothstep(0.35f, 0.7f, fbm(u, v, drip)) * s.fromTop * 0.3f);
      c = mix(c, scale(steel, 0.95f), s.rivet * (1.0f - chip) * 0.35f);
      c = scale(c, 1.0f - 0.18f * s.fromTop * smoothstep(-0.2f, 0.5f, fbm(u, v, grime)));
      c = mix(c, hexColour(0x121314), s.slot * 0.85f);
      c = mix(c, hexColour(0x1b1c1d), s.seam * 0.7f);
      c = applyCavity(c, cavity.get(x, y), 0.12f);
      colour.setColour(x, y, c);
    }
  }
  // Panel seams were laid on the edges; move them a quarter in.
  return rolled({std::move(colour), std::move(height), 2.0f}, n / 4, n / 4);
}

// ---------------------------------------------------------------------------------------------
// Wooden crate face

namespace {

// Wood grain for a board, in board coordinates: along and across the grain, in pixels.
// alongPeriod is the board's length in lattice cells when the board wraps (0 when it does not).
struct Grain {
  float ring;   // 0 in earlywood, 1 in the dark latewood bands
  float fibre;  // fine streaks along the grain
  float knot;   // 1 in a knot's dark core
};

Grain woodGrain(float along, float across, uint32_t seed, int alongPeriodCells, float knotAlong,
                float knotAcross, bool hasKnot) {
  // Lattice cells are long along the grain and short across it, so the figure runs in long
  // stripes that drift slowly, as in flat-sawn pine. Boards that wrap (the uprights) use a
  // whole number of cells along their length.
  const float alongCell = 32.0f;
  const int period = alongPeriodCells > 0 ? alongPeriodCells : (1 << 20);
  const float a = along / alongCell;
  float bend = 0.0f;
  float knot = 0.0f;
  if (hasKnot) {
    // Rings flow around a knot; its core is dark and end-grained.
    const float dx = (along - knotAlong) / 2.5f;
    const float dy = across - knotAcross;
    const float d2 = dx * dx + dy * dy;
    bend = 9.0f * std::exp(-d2 / 30.0f) * (dy >= 0.0f ? 1.0f : -1.0f);
    knot = smoothstep(4.0f, 2.5f, std::sqrt(d2));
  }
  const float drift =
      7.0f * gradientNoise(a * 0.25f, across / 60.0f, std::max(1, period / 4), 1 << 20, seed) +
      1.5f * gradientNoise(a, across / 20.0f, period, 1 << 20, seed + 1);
  const float rings = (across + drift + bend) / 7.0f;
  const float frac = rings - std::floor(rings);
  Grain g;
  // Latewood: a narrow dark band with a soft leading edge and a sharp trailing one.
  g.ring = smoothstep(0.45f, 0.85f, frac) * smoothstep(1.0f, 0.9f, frac);
  g.fibre = 0.6f * gradientNoise(a * 6.0f, across / 0.9f, period * 6, 1 << 20, seed + 2) +
            0.4f * gradientNoise(a * 2.0f, across / 2.5f, period * 2, 1 << 20, seed + 3);
  g.knot = knot;
  return g;
}

}  // namespace

TextureMaps makeWoodCrate(int size) {
  const int n = size;
  const float k = static_cast<float>(n) / 256.0f;
  const float frame = 28.0f * k;
  const int planks = 5;
  const float inner = static_cast<float>(n) - 2.0f * frame;
  const float plankH = inner / planks;
  const float braceHalf = 13.0f * k;
  Rng rng(0xC4A7Eull);

  struct Board {
    Colour tint;
    uint32_t seed;
    bool knot;
    float knotAlong, knotAcross;
  };
  // 0-1 vertical frame boards, 2-3 horizontal frame boards, 4-8 planks, 9 the brace.
  std::vector<Board> boards(10);
  for (Board& b : boards) {
    b.tint = scale(hexColour(0xffffff), rng.range(0.88f, 1.08f));
    b.tint = mix(b.tint, hexColour(0xd8c8b0), rng.range(0.0f, 0.4f));
    b.seed = rng.next();
    b.knot = rng.chance(0.4f);
    b.knotAlong = rng.range(20.0f, 200.0f) * k;
    b.knotAcross = rng.range(6.0f, 20.0f) * k;
  }

  const Fbm dirt{.frequency = 3, .octaves = 5, .seed = 501};
  const Fbm scuffs{.frequency = 12, .octaves = 4, .seed = 502};

  struct CrateSample {
    int board = 0;
    float gap = 0.0f;   // dark gap between boards
    float edge = 0.0f;  // pixels from the board's edge
    float nail = 0.0f;
    Grain grain{};
  };
  std::vector<CrateSample> samples(static_cast<size_t>(n) * n);
  Field height(n, n);
  for (int y = 0; y < n; ++y) {
    for (int x = 0; x < n; ++x) {
      const float fx = static_cast<float>(x) + 0.5f;
      const float fy = static_cast<float>(y) + 0.5f;
      CrateSample s;
      float along = 0.0f;
      float across = 0.0f;
      float edgeA = 0.0f;  // distance to the board's long edges
      float edgeB = 0.0f;  // distance to its ends
      int alongPeriod = 0;
      float raise = 0.0f;  // boards on top stand proud of the ones beneath
      // The brace, nailed over the planks, from lower left to upper right.
      const float bx = fx - frame;
      const float by = (static_cast<float>(n) - frame) - fy;
      const float diag = inner;
      const float t = (bx + by) / (2.0f * diag) * diag * 1.41421356f;  // along the brace, pixels
      const float off = (by - bx) / 1.41421356f;                       // across it
      const bool insideInner = fx > frame && fx < n - frame && fy > frame && fy < n - frame;
      if (fx < frame || fx > n - frame) {
        s.board = fx < frame ? 0 : 1;
        along = fy;
        across = fx < frame ? fx : fx - (n - frame);
        // The outer edge is the crate's corner, where the next face's board butts against it.
        edgeA = fx < frame ? frame - across : across;
        edgeB = 1e9f;  // runs the full height and wraps into the next crate board
        alongPeriod = static_cast<int>(std::lround(n / 32.0f));
        raise = 1.5f;
      } else if (fy < frame || fy > n - frame) {
        s.board = fy < frame ? 2 : 3;
        along = fx - frame;
        across = fy < frame ? fy : fy - (n - frame);
        edgeA = fy < frame ? frame - across : across;
        edgeB = std::min(along, inner - along);
        raise = 1.5f;
      } else if (insideInner && std::fabs(off) < braceHalf) {
        s.board = 9;
        along = t;
        across = off + braceHalf;
        edgeA = braceHalf - std::fabs(off);
        edgeB = 1e9f;
        raise = 3.0f;
      } else {
        const int p = std::min(planks - 1, static_cast<int>((fy - frame) / plankH));
        s.board = 4 + p;
        along = fx - frame;
        across = fy - frame - p * plankH;
        edgeA = std::min(across, plankH - across);
        edgeB = std::min(along, inner - along);
        raise = 0.0f;
      }
      const Board& b = boards[static_cast<size_t>(s.board)];
      s.edge = std::min(edgeA, edgeB);
      s.gap = smoothstep(1.6f * k, 0.4f * k, s.edge);
      s.grain = woodGrain(along, across, b.seed, alongPeriod, b.knotAlong, b.knotAcross, b.knot);
      // Nails: through the uprights into every board crossing them, along the top and bottom
      // frame boards into the planks, and at both ends of the brace.
      float nd = 1e9f;
      if (s.board <= 1) {
        for (int i = 0; i <= planks + 1; ++i) {
          const float ny =
              i == 0 ? frame * 0.5f : (i == planks + 1 ? n - frame * 0.5f : frame + (i - 0.5f) * plankH);
          nd = std::min(nd, std::hypot(across - frame * 0.5f, along - ny));
        }
      } else if (s.board <= 3) {
        for (const float at : {inner * 0.3f, inner * 0.7f})
          nd = std::min(nd, std::hypot(along - at, across - frame * 0.5f));
      } else if (s.board == 9) {
        for (const float at : {braceHalf * 1.3f, diag * 1.41421356f - braceHalf * 1.3f}) {
          nd = std::min(nd, std::hypot(along - at, across - braceHalf));
        }
      }
      s.nail = smoothstep(2.2f * k, 1.2f * k, nd);
      const float bevel = smoothstep(0.0f, 3.0f * k, s.edge);
      float h = raise + 2.0f * bevel - 0.35f * s.grain.ring - 0.25f * s.grain.fibre - 0.8f * s.grain.knot;
      h -= 2.0f * s.gap;
      h += 0.6f * s.nail;
      height.at(x, y) = h;
      samples[static_cast<size_t>(y) * n + x] = s;
    }
  }

  const Field cavity = highPass(height, 3);
  const Colour early = hexColour(0x94805f);
  const Colour late = hexColour(0x5f4b33);
  Image colour(n, n, 3);
  for (int y = 0; y < n; ++y) {
    for (int x = 0; x < n; ++x) {
      const float u = pixelCentre(x, n);
      const float v = pixelCentre(y, n);
      const CrateSample& s = samples[static_cast<size_t>(y) * n + x];
      const Board& b = boards[static_cast<size_t>(s.board)];
      Colour c = mix(early, late, s.grain.ring * 0.45f);
      c = scale(c, 0.94f + 0.1f * s.grain.fibre);
      c = mix(c, hexColour(0x3a2a1a), s.grain.knot * 0.8f);
      c = multiply(c, b.tint);
      // Years underground: the wood greys, the edges darken with handling.
      c = desaturate(c, 0.22f);
      c = mix(c, hexColour(0x3b342c), std::exp(-s.edge / (4.0f * n / 256.0f)) * 0.35f);
      c = mix(c, hexColour(0x2e2a25), smoothstep(0.0f, 0.6f, fbm(u, v, dirt)) * 0.35f);
      c = mix(c, scale(c, 1.2f), smoothstep(0.5f, 0.8f, fbm(u, v, scuffs)) * 0.3f);
      c = mix(c, hexColour(0x161210), s.gap * 0.9f);
      c = mix(c, mix(hexColour(0x3a3633), hexColour(0x6b5a48), 0.4f), s.nail);
      c = applyCavity(c, cavity.get(x, y), 0.1f);
      colour.setColour(x, y, c);
    }
  }
  return {std::move(colour), std::move(height), 1.5f};
}

// ---------------------------------------------------------------------------------------------
// Steel drum

TextureMaps makeBarrel(int size) {
  const int n = size;
  const float k = static_cast<float>(n) / 256.0f;
  Rng rng(0xBA77E1ull);
  const std::vector<Scratch> scratches = scatterScratches(rng, 24, 0.01f, 0.05f, 0.0f, 0.6f);

  const Fbm paintTone{.frequency = 3, .octaves = 5, .seed = 601};
  const Fbm rustNoise{.frequency = 10, .octaves = 5, .seed = 602};
  const Fbm flake{.frequency = 20, .octaves = 4, .seed = 603};
  const Fbm drips{.frequency = 1, .octaves = 4, .seed = 604, .stretchX = 48, .stretchY = 2};
  const Fbm dents{.frequency = 3, .octaves = 3, .seed = 605};
  const Fbm grime{.frequency = 4, .octaves = 4, .seed = 606};

  // Rims at the top and bottom (the wrap line) and two rolling hoops a third of the way in.
  const float hoops[] = {1.0f / 3.0f, 2.0f / 3.0f};
  struct BarrelSample {
    float ridge = 0.0f;
    float nearBand = 0.0f;
    float below = 0.0f;  // how far below the nearest band above, 0-1
    float label = 0.0f;
    float labelText = 0.0f;
  };
  std::vector<BarrelSample> samples(static_cast<size_t>(n) * n);
  Field height(n, n);
  for (int y = 0; y < n; ++y) {
    for (int x = 0; x < n; ++x) {
      const float u = pixelCentre(x, n);
      const float v = pixelCentre(y, n);
      BarrelSample s;
      const float dRim = std::fabs(wrapDelta(v, 0.0f)) * n;
      float dHoop = 1e9f;
      float below = v;  // distance below the last band, in texture units
      for (const float hv : hoops) {
        dHoop = std::min(dHoop, std::fabs(v - hv) * n);
        if (v > hv) below = std::min(below, v - hv);
      }
      const float rim = std::exp(-(dRim * dRim) / (18.0f * k * k));
      const float hoop = std::exp(-(dHoop * dHoop) / (10.0f * k * k));
      // Swage lines either side of each hoop.
      const float swage = std::exp(-((dHoop - 7.0f * k) * (dHoop - 7.0f * k)) / (2.0f * k * k));
      s.ridge = std::max(rim, hoop);
      s.nearBand = std::max(std::exp(-dRim / (14.0f * k)), std::exp(-dHoop / (10.0f * k)));
      s.below = below * 3.0f;
      // A faded hazard label between the hoops on one side.
      const float lu = wrapDelta(u, 0.3f) * n;
      const float lv = (v - 0.5f) * n;
      const float labelD = std::max(std::fabs(lu) - 30.0f * k, std::fabs(lv) - 22.0f * k);
      s.label = smoothstep(0.7f, -0.7f, labelD);
      // Lines of stencilled text under a warning diamond.
      const float diamond = std::fabs(lu) + std::fabs(lv + 6.0f * k) - 10.0f * k;
      const float text = (std::fabs(lv - 12.0f * k) < 1.6f * k || std::fabs(lv - 17.0f * k) < 1.2f * k) &&
                                 std::fabs(lu) < 22.0f * k &&
                                 std::fmod(std::fabs(lu) + 1.0f, 5.0f * k) > 1.2f * k
                             ? 1.0f
                             : 0.0f;
      s.labelText = std::max(smoothstep(0.8f, -0.8f, std::fabs(diamond) - 1.4f * k), text) * s.label;
      const float h =
          4.0f * rim + 3.5f * hoop + 0.8f * swage - 1.2f * std::max(0.0f, fbm(u, v, dents)) + 0.25f * s.label;
      height.at(x, y) = h;
      samples[static_cast<size_t>(y) * n + x] = s;
    }
  }

  const Field cavity = highPass(height, 3);
  const Colour paint = hexColour(0x35505f);
  const Fbm flakeEdge{.frequency = 48, .octaves = 3, .seed = 607};
  const Fbm fade{.frequency = 2, .octaves = 4, .seed = 608};
  const Fbm rustAmount{.frequency = 3, .octaves = 3, .seed = 609};
  Image colour(n, n, 3);
  for (int y = 0; y < n; ++y) {
    for (int x = 0; x < n; ++x) {
      const float u = pixelCentre(x, n);
      const float v = pixelCentre(y, n);
      const BarrelSample& s = samples[static_cast<size_t>(y) * n + x];
      Colour c = scale(paint, 0.88f + 0.18f * fbm(u, v, paintTone));
      // Paint chalks and fades unevenly.
      c = mix(c, hexColour(0x6c7a80), smoothstep(0.1f, 0.6f, fbm(u, v, fade)) * 0.3f);
      c = mix(c, mix(hexColour(0xb09545), hexColour(0x8a7a55), 0.4f), s.label * 0.75f);
      c = mix(c, hexColour(0x24211d), s.labelText * 0.7f);
      // Rust: the rims and hoops take the knocks and hold water, so they rust first; the
      // paint lifts in flakes with sharp edges around them.
      const float rustField = 0.5f + 0.5f * fbm(u, v, rustNoise);
      const float edgeNoise = 0.15f * fbm(u, v, flakeEdge);
      // How hard each stretch of band has rusted varies around the drum.
      // Water stands around the bottom rim, which rusts worst of all.
      const float amount = 0.5f + 0.5f * fbm(u, v, rustAmount) + 0.45f * smoothstep(0.8f, 1.0f, v);
      const float band =
          smoothstep(0.5f, 0.53f, s.nearBand * (0.35f + 0.7f * amount) + rustField * 0.4f + edgeNoise);
      const float flakes =
          smoothstep(0.72f, 0.74f, 0.5f + 0.5f * fbm(u, v, flake) + edgeNoise + 0.3f * s.nearBand);
      const float rust = clamp01(std::max(band, flakes));
      const float rustDeep = smoothstep(0.5f, 0.9f, rustField);
      Colour rustColour = mix(hexColour(0x6c3b1e), hexColour(0x3c2416), rustDeep);
      rustColour = mix(rustColour, hexColour(0x8f5229),
                       smoothstep(0.6f, 0.9f, 0.5f + 0.5f * fbm(u, v, flakeEdge)) * 0.4f);
      // A thin dark rim where the paint lifts from the rust.
      const float lift = clamp01(band * (1.0f - band) * 4.0f + flakes * (1.0f - flakes) * 4.0f);
      c = mix(c, rustColour, rust);
      c = scale(c, 1.0f - 0.3f * lift);
      // Rust bleeding down the paint under each band.
      const float run = smoothstep(0.25f, 0.65f, fbm(u, v, drips)) * std::exp(-s.below * 5.0f);
      c = mix(c, hexColour(0x603719), run * 0.45f * (1.0f - rust));
      c = mix(c, hexColour(0x9a9d9e), scratchMask(scratches, u, v, n) * (1.0f - rust) * 0.35f);
      // Bare steel on the crest of each ridge where it has rubbed against the floor.
      c = mix(c, hexColour(0x8d8f8e),
              smoothstep(0.9f, 1.0f, s.ridge) * smoothstep(0.45f, 0.75f, rustField) * 0.4f);
      c = scale(c, 1.0f - 0.2f * smoothstep(-0.1f, 0.6f, fbm(u, v, grime)));
      c = applyCavity(c, cavity.get(x, y), 0.12f);
      colour.setColour(x, y, c);
    }
  }
  return {std::move(colour), std::move(height), 1.6f};
}

}  // namespace engine::texgen
