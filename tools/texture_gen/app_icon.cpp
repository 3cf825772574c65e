#include "tools/texture_gen/app_icon.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <system_error>

#include "engine/core/log.h"
#include "tools/texture_gen/shape_raster.h"

namespace engine::texgen {
namespace {

constexpr std::array kIconSizes{16, 24, 32, 48, 64, 128, 256, 512};

// A 5 x 5 maze in the frame [-0.62, 0.62]^2: walls as segments between grid points, with the
// way in at the bottom left and the exit at the top right, where the red lamp sits.
struct Wall {
  float x0, y0, x1, y1;
};

constexpr float kCell = 0.248f;
constexpr float kOrigin = -0.62f;

// Grid coordinates (0..5) to the frame.
constexpr float g(float v) { return kOrigin + v * kCell; }

const std::array kOuterWalls{
    Wall{g(1), g(0), g(5), g(0)},  // bottom, open at the first cell (the way in)
    Wall{g(0), g(0), g(0), g(5)},  // left
    Wall{g(0), g(5), g(4), g(5)},  // top, open at the last cell (the exit)
    Wall{g(5), g(0), g(5), g(5)},  // right
};

const std::array kInnerWalls{
    Wall{g(1), g(1), g(1), g(4)}, Wall{g(1), g(4), g(3), g(4)}, Wall{g(2), g(0), g(2), g(3)},
    Wall{g(2), g(3), g(4), g(3)}, Wall{g(3), g(1), g(5), g(1)}, Wall{g(4), g(2), g(4), g(3)},
    Wall{g(3), g(4), g(3), g(5)},
};

float mazeDistance(Vec2 p, float halfWidth, bool withInner) {
  float d = 1e9f;
  for (const Wall& w : kOuterWalls)
    d = std::min(d, segmentDistance(p, {w.x0, w.y0}, {w.x1, w.y1}, halfWidth));
  if (withInner) {
    for (const Wall& w : kInnerWalls)
      d = std::min(d, segmentDistance(p, {w.x0, w.y0}, {w.x1, w.y1}, halfWidth));
  }
  return d;
}

Colour over(const Colour& below, const Colour& above, float alpha) { return mix(below, above, alpha); }

}  // namespace

Image makeAppIcon(int size) {
  const float px = 2.0f / static_cast<float>(size);
  const bool detailed = size >= 32;
  const float wallHalf = std::max(detailed ? 0.035f : 0.07f, 0.9f * px);
  const Colour tileTop = hexColour(0x2a2f38);
  const Colour tileBottom = hexColour(0x12151a);
  const Colour amber = hexColour(0xf0a830);
  const Colour lamp = hexColour(0xe8322a);
  const Vec2 lampCentre{g(4.5f), g(5.0f) + 0.02f};

  auto tile = [](Vec2 p) { return boxDistance(p, {0.0f, 0.0f}, {0.94f, 0.94f}, 0.22f); };
  auto walls = [&](Vec2 p) { return mazeDistance(p, wallHalf, detailed); };
  auto lampShape = [&](Vec2 p) { return circleDistance(p, lampCentre, detailed ? 0.09f : 0.14f); };
  auto glow = [&](Vec2 p) { return circleDistance(p, lampCentre, 0.3f); };

  Image img(size, size, 4);
  for (int y = 0; y < size; ++y) {
    const float t = static_cast<float>(y) / static_cast<float>(std::max(1, size - 1));
    const Colour base = mix(tileTop, tileBottom, t);
    for (int x = 0; x < size; ++x) {
      const float inTile = coverage(tile, x, y, size);
      Colour c = base;
      // A soft red glow around the exit lamp, fading with distance.
      const Vec2 centre = framePoint(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f, size);
      const float glowDist = std::max(0.0f, glow(centre) + 0.3f);
      c = over(c, lamp, 0.45f * std::exp(-glowDist * glowDist / 0.02f));
      c = over(c, amber, coverage(walls, x, y, size));
      c = over(c, lamp, coverage(lampShape, x, y, size));
      img.setColour(x, y, c, inTile);
    }
  }
  return img;
}

bool writeAppIcons(const std::filesystem::path& dir) {
  bool ok = true;
  for (int size : kIconSizes) {
    const std::string name = std::to_string(size) + "x" + std::to_string(size);
    const std::filesystem::path folder = dir / "hicolor" / name / "apps";
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    if (ec) {
      Log::error("texture_gen: cannot create {} ({})", folder.string(), ec.message());
      ok = false;
      continue;
    }
    if (!writePng(folder / "hollowrun.png", makeAppIcon(size))) ok = false;
  }
  return ok;
}

}  // namespace engine::texgen
