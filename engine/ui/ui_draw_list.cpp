/*
 * Collects triangles into shared vertex and index arrays and cuts them into commands by texture.
 * setTexture chooses the state that the following addVertex and addTriangle calls use, so it must
 * come before the shape it applies to. addRect and addConvexPolygon transform local points to the
 * screen and feed those two methods.
 */
#include "engine/ui/ui_draw_list.h"

#include "engine/ui/font_library.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
// Clamping keeps a component inside its byte, so it cannot spill into its neighbours in packColor.
// 0.5 gives 127.5, which rounds to 128.
uint32_t channel(float v) {
  v = std::clamp(v, 0.0f, 1.0f);
  return static_cast<uint32_t>(std::lround(v * 255.0f));
}
}  // namespace

uint32_t packColor(const Color& c) {
  return channel(c.r) | (channel(c.g) << 8) | (channel(c.b) << 16) | (channel(c.a) << 24);
}

Color unpackColor(uint32_t p) {
  return {static_cast<float>(p & 0xff) / 255.0f, static_cast<float>((p >> 8) & 0xff) / 255.0f,
          static_cast<float>((p >> 16) & 0xff) / 255.0f, static_cast<float>((p >> 24) & 0xff) / 255.0f};
}

void UiDrawList::clear() {
  vertices_.clear();
  indices_.clear();
  commands_.clear();
  // Goes back to plain colour and reads the atlas's white coordinate again for the new frame.
  setTexture(nullptr);
}

const Texture* UiDrawList::whiteTexture() { return &FontLibrary::instance().atlas(); }

void UiDrawList::setTexture(const Texture* texture) {
  // Passing the atlas itself leaves plain_ false, so glyph coordinates are kept, yet texture_ is
  // the same pointer as for plain shapes and both can share a command.
  plain_ = texture == nullptr;
  if (plain_) {
    GlyphAtlas& atlas = FontLibrary::instance().atlas();
    texture_ = &atlas;
    whiteUv_ = atlas.whiteUv();
  } else {
    texture_ = texture;
  }
}

uint32_t UiDrawList::addVertex(Vector2 position, Vector2 uv, uint32_t color) {
  vertices_.push_back({position, plain_ ? whiteUv_ : uv, color});
  return static_cast<uint32_t>(vertices_.size() - 1);
}

void UiDrawList::addTriangle(uint32_t i0, uint32_t i1, uint32_t i2) {
  // Only the latest command can grow, which preserves drawing order. After one quad (6 indices), a
  // triangle with another texture opens a command with firstIndex 6.
  if (commands_.empty() || commands_.back().texture != texture_) {
    commands_.push_back({texture_, static_cast<uint32_t>(indices_.size()), 0});
  }
  indices_.insert(indices_.end(), {i0, i1, i2});
  commands_.back().indexCount += 3;
}

void UiDrawList::addRect(const UiMatrix& m, const Rect& r, const Color& color, Vector2 uv0, Vector2 uv1) {
  if (color.a <= 0.0f || r.width == 0.0f || r.height == 0.0f) return;
  uint32_t c = packColor(color);
  uint32_t i0 = addVertex(m.apply({r.xMin(), r.yMin()}), {uv0.x, uv0.y}, c);
  uint32_t i1 = addVertex(m.apply({r.xMax(), r.yMin()}), {uv1.x, uv0.y}, c);
  uint32_t i2 = addVertex(m.apply({r.xMax(), r.yMax()}), {uv1.x, uv1.y}, c);
  uint32_t i3 = addVertex(m.apply({r.xMin(), r.yMax()}), {uv0.x, uv1.y}, c);
  addTriangle(i0, i1, i2);
  addTriangle(i0, i2, i3);
}

void UiDrawList::addConvexPolygon(const UiMatrix& m, std::span<const Vector2> points, const Color& color,
                                  const Rect& uvRect, float featherPixels) {
  const size_t n = points.size();
  if (n < 3 || color.a <= 0.0f) return;
  uint32_t c = packColor(color);
  auto uvOf = [&](Vector2 p) {
    float u = uvRect.width != 0.0f ? (p.x - uvRect.x) / uvRect.width : 0.0f;
    float v = uvRect.height != 0.0f ? (p.y - uvRect.y) / uvRect.height : 0.0f;
    return Vector2{u, v};
  };
  uint32_t first = static_cast<uint32_t>(vertices_.size());
  std::vector<Vector2>& screen = screen_;
  screen.resize(n);
  for (size_t i = 0; i < n; ++i) {
    screen[i] = m.apply(points[i]);
    addVertex(screen[i], uvOf(points[i]), c);
  }
  // A fan around the first point, which is why the polygon must be convex: 5 points give 3
  // triangles.
  for (size_t i = 1; i + 1 < n; ++i)
    addTriangle(first, first + static_cast<uint32_t>(i), first + static_cast<uint32_t>(i + 1));
  if (featherPixels <= 0.0f) return;

  // The ring is built in screen space so its width is the same whatever the canvas scale.
  // Orientation may flip under a mirroring scale; the outward normal follows it.
  float area = 0.0f;
  for (size_t i = 0; i < n; ++i) {
    const Vector2& p = screen[i];
    const Vector2& q = screen[(i + 1) % n];
    area += p.x * q.y - q.x * p.y;
  }
  // The sum is twice the signed area, positive for counter-clockwise points. The bottom edge of
  // such a square runs along (1, 0), and its normal becomes (0, -1), pointing outwards.
  float sign = area >= 0.0f ? 1.0f : -1.0f;
  // Keeping the colour and clearing only alpha makes the edge fade without darkening.
  uint32_t transparent = c & 0x00ffffffu;
  uint32_t outer = static_cast<uint32_t>(vertices_.size());
  UiMatrix inv = m.inverse();
  for (size_t i = 0; i < n; ++i) {
    Vector2 prev = screen[(i + n - 1) % n];
    Vector2 next = screen[(i + 1) % n];
    Vector2 e0 = (screen[i] - prev).normalized();
    Vector2 e1 = (next - screen[i]).normalized();
    Vector2 n0{e0.y * sign, -e0.x * sign};
    Vector2 n1{e1.y * sign, -e1.x * sign};
    Vector2 dir = (n0 + n1).normalized();
    // The normals cancel where the outline doubles back, leaving no bisector to follow.
    if (dir == Vector2{}) dir = n1;
    Vector2 p = screen[i] + dir * featherPixels;
    addVertex(p, uvOf(inv.apply(p)), transparent);
  }
  for (size_t i = 0; i < n; ++i) {
    uint32_t a = first + static_cast<uint32_t>(i);
    uint32_t b = first + static_cast<uint32_t>((i + 1) % n);
    uint32_t oa = outer + static_cast<uint32_t>(i);
    uint32_t ob = outer + static_cast<uint32_t>((i + 1) % n);
    addTriangle(a, oa, ob);
    addTriangle(a, ob, b);
  }
}

}  // namespace engine
