#include "tools/texture_gen/terrain_textures.h"

#include <algorithm>
#include <cmath>

#include "tools/texture_gen/noise.h"

namespace engine::texgen {
namespace {

float centre(int i, int n) { return (static_cast<float>(i) + 0.5f) / static_cast<float>(n); }

// Layer weights of the range at (u, v): u across x, v along z (v = 1 is the far end).
struct RangeWeights {
  float grass, gravel, mud, stone;
};

float apron(float u, float v) {
  // The stone apron's front edge wanders a little so it does not read as a ruler line.
  const float edge = 0.73f + 0.025f * fbm(u * 2.0f, 0.3f, {.frequency = 3, .octaves = 3, .seed = 71});
  return smoothstep(edge - 0.012f, edge + 0.012f, v);
}

RangeWeights rangeWeights(float u, float v) {
  const float wobble = 0.012f * fbm(u, v, {.frequency = 6, .octaves = 3, .seed = 72});
  const float lane = 1.0f - smoothstep(0.045f, 0.06f, std::abs(u - 0.5f + wobble));
  auto patch = [&](float cu, float cv, float r, uint32_t seed) {
    const float d =
        std::hypot(u - cu, v - cv) + 0.03f * fbm(u, v, {.frequency = 5, .octaves = 3, .seed = seed});
    return 1.0f - smoothstep(r - 0.015f, r + 0.015f, d);
  };
  const float mud = std::max(patch(0.72f, 0.42f, 0.075f, 73), patch(0.25f, 0.33f, 0.1f, 74));
  const float stone = apron(u, v);
  RangeWeights w{};
  w.stone = stone;
  w.gravel = (1.0f - stone) * lane;
  w.mud = (1.0f - stone) * (1.0f - lane) * mud;
  w.grass = std::max(0.0f, 1.0f - w.stone - w.gravel - w.mud);
  return w;
}

TextureMaps finish(Image colour) { return {std::move(colour), Field(), 1.0f}; }

}  // namespace

TextureMaps makeTerrainGrass(int size) {
  Image img(size, size, 3);
  const ColourRamp ramp({{0.0f, hexColour(0x2f4a1c)},
                         {0.45f, hexColour(0x4f7a2a)},
                         {0.8f, hexColour(0x6f9838)},
                         {1.0f, hexColour(0x9bb058)}});
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      const float u = centre(x, size), v = centre(y, size);
      // Tufts: fine streaky noise over a broad patchiness, with dry straw here and there.
      const float blades = fbm(u, v, {.frequency = 24, .octaves = 3, .seed = 81, .stretchY = 3});
      const float patches = fbm(u, v, {.frequency = 3, .octaves = 4, .seed = 82});
      const float t = std::clamp(0.5f + 0.35f * blades + 0.25f * patches, 0.0f, 1.0f);
      Colour c = ramp.sample(t);
      const float straw = smoothstep(0.35f, 0.6f, fbm(u, v, {.frequency = 5, .octaves = 3, .seed = 83}));
      c = mix(c, hexColour(0x9c9258), 0.35f * straw * (0.5f + 0.5f * blades));
      img.setColour(x, y, c);
    }
  return finish(std::move(img));
}

TextureMaps makeTerrainGravel(int size) {
  Image img(size, size, 3);
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      const float u = centre(x, size), v = centre(y, size);
      // Pebbles: cells of a jittered grid, each its own shade, dark in the gaps between them.
      const Worley w = worley(u, v, 28, 91, 0.9f);
      const float gap = smoothstep(0.02f, 0.12f, w.f2 - w.f1);
      const float shade = static_cast<float>(w.id % 97) / 96.0f;
      Colour stone = mix(hexColour(0x6d6a63), hexColour(0xa9a397), shade);
      stone = mix(stone, hexColour(0x8a7458), 0.25f * static_cast<float>((w.id / 97) % 3 == 0));
      const float grain = 0.06f * fbm(u, v, {.frequency = 64, .octaves = 2, .seed = 92});
      Colour c = mix(hexColour(0x3b3833), scale(stone, 1.0f + grain), gap);
      img.setColour(x, y, c);
    }
  return finish(std::move(img));
}

TextureMaps makeTerrainMud(int size) {
  Image img(size, size, 3);
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      const float u = centre(x, size), v = centre(y, size);
      const float base = fbm(u, v, {.frequency = 4, .octaves = 5, .seed = 101});
      // Wet hollows shine darker; ruts of boot prints and tyre tracks run along one axis.
      const float wet = smoothstep(0.1f, 0.45f, fbm(u, v, {.frequency = 3, .octaves = 3, .seed = 102}));
      const float ruts = 0.5f + 0.5f * std::sin(6.2831853f * (u * 3.0f + 0.08f * base));
      Colour c = mix(hexColour(0x5a4430), hexColour(0x7b6146), 0.5f + 0.5f * base);
      c = mix(c, hexColour(0x2f2419), 0.55f * wet);
      c = scale(c, 0.9f + 0.12f * ruts);
      img.setColour(x, y, c);
    }
  return finish(std::move(img));
}

TextureMaps makeTerrainStone(int size) {
  Image img(size, size, 3);
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      const float u = centre(x, size), v = centre(y, size);
      // Flagstones: large cells with mortar lines and weathered faces.
      const Worley w = worley(u, v, 5, 111, 0.7f);
      const float joint = smoothstep(0.015f, 0.05f, w.f2 - w.f1);
      const float face = fbm(u, v, {.frequency = 8, .octaves = 4, .seed = 112});
      const float shade = static_cast<float>(w.id % 61) / 60.0f;
      Colour slab = mix(hexColour(0x77746e), hexColour(0x9d9890), shade);
      slab = scale(slab, 0.9f + 0.15f * face);
      const float lichen = smoothstep(0.3f, 0.6f, fbm(u, v, {.frequency = 6, .octaves = 3, .seed = 113}));
      slab = mix(slab, hexColour(0x6d7354), 0.3f * lichen);
      img.setColour(x, y, mix(hexColour(0x3c3a36), slab, joint));
    }
  return finish(std::move(img));
}

Image makeRangeHeightmap(int size) {
  Image img(size, size, 3);
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      // Image rows run from the far end (top) to the near end.
      const float u = centre(x, size), v = 1.0f - centre(y, size);
      const float rolling = 0.06f + 0.05f * fbm(u, v, {.frequency = 3, .octaves = 4, .seed = 121});
      const float plateau = 0.3f * smoothstep(0.66f, 0.76f, v);
      // Banked on three sides; the west side stays open to the sprint corridor.
      const float edge = std::min({1.0f - u, v, 1.0f - v});
      const float bank = 0.5f * (1.0f - smoothstep(0.0f, 0.07f, edge));
      const float h = std::clamp(rolling + plateau + bank, 0.0f, 1.0f);
      img.setColour(x, y, {h, h, h});
    }
  return img;
}

Image makeRangeSplatmap(int size) {
  Image img(size, size, 4);
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      const float u = centre(x, size), v = 1.0f - centre(y, size);
      const RangeWeights w = rangeWeights(u, v);
      img.setColour(x, y, {w.grass, w.gravel, w.mud}, w.stone);
    }
  return img;
}

}  // namespace engine::texgen
