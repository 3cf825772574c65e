/*
 * Turns a UI rect into convex polygons for the draw list and tests presses against its rounded
 * shape. Image::populate fits the rect to the sprite, sends a plain rect straight to the list when
 * nothing has to be cut, and otherwise builds a rounded outline and trims it with clipPolygon to
 * show a partial fill. Cutting a convex shape by a half-plane leaves it convex, which is what lets
 * the results go to addConvexPolygon. hitTest works on the element's whole rect, not on the one
 * drawRect shrinks.
 */
#include "engine/ui/image.h"

#include "engine/render/texture.h"

#include <algorithm>
#include <cmath>

namespace engine {

const std::vector<std::string>* EnumNames<ImageType>::names() {
  static const std::vector<std::string> n{"Simple", "Filled"};
  return &n;
}
const std::vector<std::string>* EnumNames<FillMethod>::names() {
  static const std::vector<std::string> n{"Horizontal", "Vertical", "Radial360"};
  return &n;
}

void Image::reflect(TypeBuilder<Image>& t) {
  t.field("sprite", &Image::sprite);
  t.field("type", &Image::type);
  t.field("fillMethod", &Image::fillMethod);
  t.field("fillOrigin", &Image::fillOrigin);
  t.field("fillAmount", &Image::fillAmount);
  t.field("fillClockwise", &Image::fillClockwise);
  t.field("cornerRadius", &Image::cornerRadius);
  t.field("preserveAspect", &Image::preserveAspect);
}

std::vector<Vector2> roundedRectOutline(const Rect& r, float radius, int segments) {
  std::vector<Vector2> out;
  roundedRectOutline(r, radius, segments, out);
  return out;
}

void roundedRectOutline(const Rect& r, float radius, int segments, std::vector<Vector2>& out) {
  out.clear();
  // The largest radius is half the short side: a 200 by 40 rect with radius 30 gets 20. Width and
  // height must not be negative, since std::clamp needs its low bound at or below its high one.
  radius = std::clamp(radius, 0.0f, std::min(r.width, r.height) * 0.5f);
  if (radius <= 0.0f || segments < 1) {
    out.insert(out.end(),
               {{r.xMin(), r.yMin()}, {r.xMax(), r.yMin()}, {r.xMax(), r.yMax()}, {r.xMin(), r.yMax()}});
    return;
  }
  out.reserve(static_cast<size_t>(4 * (segments + 1)));
  const Vector2 centers[4] = {{r.xMax() - radius, r.yMin() + radius},
                              {r.xMax() - radius, r.yMax() - radius},
                              {r.xMin() + radius, r.yMax() - radius},
                              {r.xMin() + radius, r.yMin() + radius}};
  const float startDeg[4] = {-90.0f, 0.0f, 90.0f, 180.0f};
  for (int corner = 0; corner < 4; ++corner) {
    for (int i = 0; i <= segments; ++i) {
      float a =
          (startDeg[corner] + 90.0f * static_cast<float>(i) / static_cast<float>(segments)) * 0.017453292f;
      Vector2 p = centers[corner] + Vector2{std::cos(a), std::sin(a)} * radius;
      // Adjacent corners meet without a duplicate point when the straight edge has no length.
      if (!out.empty() && (out.back() - p).sqrMagnitude() < 1e-8f) continue;
      out.push_back(p);
    }
  }
  // The last corner ends at 270 degrees, the direction the first one starts from (-90), so the two
  // ends coincide when the bottom edge has no length.
  if (out.size() > 1 && (out.front() - out.back()).sqrMagnitude() < 1e-8f) out.pop_back();
}

std::vector<Vector2> clipPolygon(std::span<const Vector2> poly, Vector2 normal, float offset) {
  std::vector<Vector2> out;
  clipPolygon(poly, normal, offset, out);
  return out;
}

void clipPolygon(std::span<const Vector2> poly, Vector2 normal, float offset, std::vector<Vector2>& out) {
  out.clear();
  const size_t n = poly.size();
  // Each edge runs from a to b, and an empty polygon skips the loop, so % n never divides by zero.
  // A corner on the line is kept by the first test, and the strict signs of the second stop it
  // from being added again as a crossing. With da = -1 and db = 3 the crossing lies at -1 / -4 =
  // 0.25 of the edge.
  for (size_t i = 0; i < n; ++i) {
    Vector2 a = poly[i];
    Vector2 b = poly[(i + 1) % n];
    float da = Vector2::dot(normal, a) - offset;
    float db = Vector2::dot(normal, b) - offset;
    if (da <= 0.0f) out.push_back(a);
    if ((da < 0.0f && db > 0.0f) || (da > 0.0f && db < 0.0f)) out.push_back(a + (b - a) * (da / (da - db)));
  }
}

Rect Image::drawRect(const Rect& r) const {
  if (!preserveAspect || !sprite || sprite->width() <= 0 || sprite->height() <= 0 || r.width <= 0 ||
      r.height <= 0)
    return r;
  float aspect = static_cast<float>(sprite->width()) / static_cast<float>(sprite->height());
  // A 200 by 100 sprite (aspect 2) in a 300 by 100 rect gives w = 200 and moves x by 50, so the
  // spare width is split evenly.
  if (r.width / r.height > aspect) {
    float w = r.height * aspect;
    return {r.x + (r.width - w) * 0.5f, r.y, w, r.height};
  }
  float h = r.width / aspect;
  return {r.x, r.y + (r.height - h) * 0.5f, r.width, h};
}

void Image::populate(UiDrawList& list, const UiPlacement& p) {
  Color c = effectiveColor();
  Rect r = drawRect(p.rect);
  if (c.a <= 0.0f || r.width <= 0.0f || r.height <= 0.0f) return;
  list.setTexture(sprite.get());
  float amount = std::clamp(fillAmount, 0.0f, 1.0f);
  bool filled = type == ImageType::Filled && amount < 1.0f;
  if (type == ImageType::Filled && amount <= 0.0f) return;

  float ppu = p.pixelsPerUnit();
  if (!filled && cornerRadius <= 0.0f) {
    list.addRect(p.toScreen, r, c);
    return;
  }
  int segments = std::clamp(static_cast<int>(cornerRadius * ppu * 0.5f), 3, 16);
  // Outlines are built in buffers kept between calls: HUD bars are drawn every frame.
  thread_local std::vector<Vector2> shape, part, wedge;
  roundedRectOutline(r, cornerRadius, segments, shape);
  if (!filled) {
    list.addConvexPolygon(p.toScreen, shape, c, r, cornerRadius > 0.0f ? 1.0f : 0.0f);
    return;
  }
  if (fillMethod == FillMethod::Horizontal) {
    float w = r.width * amount;
    // clipPolygon keeps the side at or below the offset, so filling from the right negates both
    // normal and offset. For x from 0 to 200 and amount 0.25, w is 50: origin 1 keeps x >= 150,
    // the others x <= 50.
    if (fillOrigin == 1)
      clipPolygon(shape, {-1, 0}, -(r.xMax() - w), part);
    else
      clipPolygon(shape, {1, 0}, r.xMin() + w, part);
    list.addConvexPolygon(p.toScreen, part, c, r);
    return;
  }
  if (fillMethod == FillMethod::Vertical) {
    float h = r.height * amount;
    if (fillOrigin == 1)
      clipPolygon(shape, {0, -1}, -(r.yMax() - h), part);
    else
      clipPolygon(shape, {0, 1}, r.yMin() + h, part);
    list.addConvexPolygon(p.toScreen, part, c, r);
    return;
  }
  // Radial: the swept sector is cut into wedges of at most 90 degrees; each wedge is the
  // intersection of two half-planes through the centre, so it stays convex.
  static constexpr float kStart[4] = {-90.0f, 0.0f, 90.0f, 180.0f};
  float start = kStart[std::clamp(fillOrigin, 0, 3)];
  float sweep = 360.0f * amount;
  // Angles grow counter-clockwise, so a clockwise fill ends at start instead of beginning there.
  // From the top (90) with amount 0.25, clockwise covers 0 to 90 and counter-clockwise 90 to 180.
  float lo = fillClockwise ? start - sweep : start;
  float hi = fillClockwise ? start : start + sweep;
  Vector2 center = r.center();
  for (float a0 = lo; a0 < hi - 1e-4f; a0 += 90.0f) {
    float a1 = std::min(a0 + 90.0f, hi);
    Vector2 d0{std::cos(a0 * 0.017453292f), std::sin(a0 * 0.017453292f)};
    Vector2 d1{std::cos(a1 * 0.017453292f), std::sin(a1 * 0.017453292f)};
    // Keep cross(d0, v) >= 0 and cross(v, d1) >= 0 with v = p - center.
    Vector2 n0{d0.y, -d0.x};
    Vector2 n1{-d1.y, d1.x};
    clipPolygon(shape, n0, Vector2::dot(n0, center), part);
    clipPolygon(part, n1, Vector2::dot(n1, center), wedge);
    list.addConvexPolygon(p.toScreen, wedge, c, r);
  }
}

bool Image::hitTest(Vector2 local, const UiPlacement& p) const {
  if (!p.rect.contains(local)) return false;
  if (cornerRadius <= 0.0f) return true;
  // Rounded corners (a round button) do not catch presses just outside their curve.
  const Rect& r = p.rect;
  float rad = std::min(cornerRadius, std::min(r.width, r.height) * 0.5f);
  // q is the nearest point of the rect inset by rad. In a 100 by 100 rect at the origin with rad
  // 20, a press at (2, 2) is 648 squared units from (20, 20), over 400, and misses; (2, 50) gives
  // 324 and hits.
  Vector2 q{std::clamp(local.x, r.xMin() + rad, r.xMax() - rad),
            std::clamp(local.y, r.yMin() + rad, r.yMax() - rad)};
  return (local - q).sqrMagnitude() <= rad * rad + 1e-3f;
}

}  // namespace engine
