#include "tools/texture_gen/icon_textures.h"

#include <algorithm>
#include <cmath>

#include "tools/texture_gen/shape_raster.h"

namespace engine::texgen {
namespace {

// White shape, alpha from its coverage.
template <class Shape>
Image whiteShape(int size, const Shape& shape) {
  Image img(size, size, 4);
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) img.setColour(x, y, {1.0f, 1.0f, 1.0f}, coverage(shape, x, y, size));
  }
  return img;
}

// White shape inside a soft dark rim `outline` frame units wide, so it reads on any background.
template <class Shape>
Image outlinedShape(int size, const Shape& shape, float outline, float outlineAlpha) {
  Image img(size, size, 4);
  auto grown = [&](Vec2 p) { return shape(p) - outline; };
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      const float inner = coverage(shape, x, y, size);
      const float outer = coverage(grown, x, y, size);
      // Composite white over the dark rim; keep colour and alpha straight.
      const float alpha = inner + (1.0f - inner) * outer * outlineAlpha;
      const float white = alpha > 0.0f ? inner / alpha : 1.0f;
      img.setColour(x, y, {white, white, white}, alpha);
    }
  }
  return img;
}

}  // namespace

Image makeCrosshair(int size) {
  const float px = 2.0f / static_cast<float>(size);  // one pixel in frame units
  const float half = 0.85f * px;
  auto shape = [=](Vec2 p) {
    const float gap = 0.2f;
    const float len = 0.62f;
    float d = circleDistance(p, {0.0f, 0.0f}, 1.3f * px);
    d = std::min(d, segmentDistance(p, {gap, 0.0f}, {len, 0.0f}, half));
    d = std::min(d, segmentDistance(p, {-gap, 0.0f}, {-len, 0.0f}, half));
    d = std::min(d, segmentDistance(p, {0.0f, gap}, {0.0f, len}, half));
    d = std::min(d, segmentDistance(p, {0.0f, -gap}, {0.0f, -len}, half));
    return d;
  };
  // A solid two-pixel dark rim: the white alone vanished on lit walls.
  return outlinedShape(size, shape, 2.0f * px, 0.9f);
}

Image makeKillsIcon(int size) {
  // A skull: round cranium over a narrower jaw, two eye sockets and a nose notch cut out.
  auto shape = [](Vec2 p) {
    const float cranium = circleDistance(p, {0.0f, 0.18f}, 0.62f);
    const float jaw = boxDistance(p, {0.0f, -0.5f}, {0.36f, 0.3f}, 0.1f);
    float skull = std::min(cranium, jaw);
    skull = std::max(skull, -circleDistance(p, {-0.25f, 0.08f}, 0.17f));
    skull = std::max(skull, -circleDistance(p, {0.25f, 0.08f}, 0.17f));
    skull = std::max(skull, -polygonDistance(p, {{0.0f, -0.1f}, {0.09f, -0.3f}, {-0.09f, -0.3f}}));
    // Teeth gaps along the jaw.
    for (const float x : {-0.18f, 0.0f, 0.18f})
      skull = std::max(skull, -boxDistance(p, {x, -0.68f}, {0.03f, 0.14f}));
    return skull;
  };
  const float px = 2.0f / static_cast<float>(size);
  return outlinedShape(size, shape, 2.0f * px, 0.9f);
}

Image makeDamageArrowIcon(int size) {
  // A broad chevron, nose at the top of the image, outlined so it reads over a red hit flash.
  auto shape = [](Vec2 p) {
    const std::vector<Vec2> chevron = {{0.0f, 0.7f},  {0.86f, -0.3f}, {0.5f, -0.3f},
                                       {0.0f, 0.22f}, {-0.5f, -0.3f}, {-0.86f, -0.3f}};
    return polygonDistance(p, chevron);
  };
  const float px = 2.0f / static_cast<float>(size);
  return outlinedShape(size, shape, 2.0f * px, 0.9f);
}

Image makeScopeOverlay(int size) {
  // Opaque black around a round window; inside, a thin black cross with a gap at the centre and
  // a fine centre dot. One pixel of the screen per texel at 1080 lines, so the lines stay sharp.
  const float px = 2.0f / static_cast<float>(size);
  const float window = 1.0f - 2.0f * px;
  auto black = [=](Vec2 p) {
    const float outside = -circleDistance(p, {0.0f, 0.0f}, window);
    const float rim = std::abs(circleDistance(p, {0.0f, 0.0f}, window - 3.0f * px)) - 2.0f * px;
    const float half = 1.0f * px;
    const float gap = 0.06f;
    float cross = segmentDistance(p, {gap, 0.0f}, {1.0f, 0.0f}, half);
    cross = std::min(cross, segmentDistance(p, {-gap, 0.0f}, {-1.0f, 0.0f}, half));
    cross = std::min(cross, segmentDistance(p, {0.0f, gap}, {0.0f, 1.0f}, half));
    cross = std::min(cross, segmentDistance(p, {0.0f, -gap}, {0.0f, -1.0f}, half));
    // Heavier posts on the outer half of each arm lead the eye to the centre.
    const float post = 3.0f * px;
    cross = std::min(cross, segmentDistance(p, {0.55f, 0.0f}, {1.0f, 0.0f}, post));
    cross = std::min(cross, segmentDistance(p, {-0.55f, 0.0f}, {-1.0f, 0.0f}, post));
    cross = std::min(cross, segmentDistance(p, {0.0f, -0.55f}, {0.0f, -1.0f}, post));
    const float dot = circleDistance(p, {0.0f, 0.0f}, 2.5f * px);
    return std::min({outside, rim, cross, dot});
  };
  Image img(size, size, 4);
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) img.setColour(x, y, {0.0f, 0.0f, 0.0f}, coverage(black, x, y, size));
  }
  return img;
}

Image makeMinimapMask(int size) {
  const float px = 2.0f / static_cast<float>(size);
  return whiteShape(size, [=](Vec2 p) { return circleDistance(p, {0.0f, 0.0f}, 1.0f - 0.5f * px); });
}

Image makeHostageIcon(int size) {
  // A person: head over rounded shoulders, with a clear neck gap so it reads at 16 px.
  auto shape = [](Vec2 p) {
    const float head = circleDistance(p, {0.0f, 0.42f}, 0.3f);
    float torso = circleDistance(p, {0.0f, -0.92f}, 0.78f);
    torso = std::max(torso, -(p.y + 0.86f));                            // flat base
    torso = std::max(torso, -circleDistance(p, {0.0f, 0.42f}, 0.42f));  // neck gap
    return std::min(head, torso);
  };
  return whiteShape(size, shape);
}

Image makeExitIcon(int size) {
  // A door frame with its leaf swung open toward the viewer, knob showing.
  auto shape = [](Vec2 p) {
    const float frameOuter = boxDistance(p, {0.0f, -0.02f}, {0.52f, 0.86f}, 0.04f);
    const float frameInner = boxDistance(p, {0.0f, -0.02f}, {0.38f, 0.72f}, 0.0f);
    float frame = std::max(frameOuter, -frameInner);
    // Opening at the bottom: a door stands on the floor.
    frame = std::max(frame, -boxDistance(p, {0.0f, -0.9f}, {0.38f, 0.2f}));
    const std::vector<Vec2> leaf = {{-0.38f, 0.72f}, {0.22f, 0.56f}, {0.22f, -0.96f}, {-0.38f, -0.78f}};
    float door = polygonDistance(p, leaf);
    door = std::max(door, -circleDistance(p, {0.08f, -0.12f}, 0.065f));
    return std::min(frame, door);
  };
  return whiteShape(size, shape);
}

Image makePlayerArrowIcon(int size) {
  // A notched navigation arrow, nose at the top of the image.
  auto shape = [](Vec2 p) {
    const std::vector<Vec2> arrow = {{0.0f, 0.88f}, {0.64f, -0.8f}, {0.0f, -0.42f}, {-0.64f, -0.8f}};
    return polygonDistance(p, arrow);
  };
  return whiteShape(size, shape);
}

}  // namespace engine::texgen
