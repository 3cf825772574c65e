/*
 * Finds where an element lies by walking from it up to the root canvas and composing rectangles
 * and matrices on the way back down. placementOf does the recursion and placeChild a single
 * parent-to-child step; the corner, bounds and hit queries get their result through placementNow.
 * Nothing is cached here, so a query sees changed anchors at once but repeats the whole walk.
 */
#include "engine/ui/rect_transform.h"

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/platform/screen.h"
#include "engine/ui/canvas.h"

#include <algorithm>
#include <cmath>

namespace engine {

// The determinant is the matrix's area scale, so its root is a length scale that rotation does not
// alter. Uneven scales are averaged: 2 by 8 gives 4. The absolute value keeps the root real for
// mirrored elements.
float UiPlacement::pixelsPerUnit() const {
  const UiMatrix& m = toScreen;
  return std::sqrt(std::fabs(m.a * m.d - m.b * m.c));
}

void RectTransform::reflect(TypeBuilder<RectTransform>& t) {
  t.field("anchorMin", &RectTransform::anchorMin);
  t.field("anchorMax", &RectTransform::anchorMax);
  t.field("pivot", &RectTransform::pivot);
  t.field("anchoredPosition", &RectTransform::anchoredPosition);
  t.field("sizeDelta", &RectTransform::sizeDelta);
}

namespace {
float zRotation(const Transform& t) {
  // A UI element only turns about Z; reading the angle straight from the quaternion avoids
  // the wrap-around of a full Euler decomposition.
  Quaternion q = t.localRotation();
  return 2.0f * std::atan2(q.z, q.w) * 57.29577951308232f;
}

// Scale applies first, then the turn, then the move. Local space has its origin at the pivot, so
// the element turns and scales about its pivot.
UiMatrix localMatrix(Vector2 pivotPosition, const Transform& t) {
  Vector3 s = t.localScale();
  return UiMatrix::translate(pivotPosition) * UiMatrix::rotate(zRotation(t)) * UiMatrix::scale(s.x, s.y);
}
}  // namespace

float RectTransform::rotation() const { return zRotation(transform()); }

void RectTransform::setRotation(float degrees) { transform().setLocalEulerAngles({0.0f, 0.0f, degrees}); }

// Example in x: a parent from -100 to 100, anchors 0 and 1, sizeDelta -20 and pivot 0.5 give width
// 200 - 20 = 180, pivot position 0 and a local rect starting at -90.
UiPlacement RectTransform::placeChild(const UiPlacement& parent, const RectTransform& child) {
  const Rect& pr = parent.rect;
  Vector2 aMin{pr.x + pr.width * child.anchorMin.x, pr.y + pr.height * child.anchorMin.y};
  Vector2 aMax{pr.x + pr.width * child.anchorMax.x, pr.y + pr.height * child.anchorMax.y};
  Vector2 size = (aMax - aMin) + child.sizeDelta;
  // The anchored position is the pivot's offset from the anchor reference point, which is the
  // pivot's share of the anchor stretch.
  Vector2 ref{aMin.x + (aMax.x - aMin.x) * child.pivot.x, aMin.y + (aMax.y - aMin.y) * child.pivot.y};
  Vector2 pivotPos = ref + child.anchoredPosition;
  UiPlacement out;
  out.rect = {-child.pivot.x * size.x, -child.pivot.y * size.y, size.x, size.y};
  out.toScreen = parent.toScreen * localMatrix(pivotPos, child.transform());
  return out;
}

UiPlacement RectTransform::placementOf(const GameObject& go, int w, int h) {
  GameObject* parent = go.parentObject();
  // Only a canvas with no other canvas above it takes its placement from the screen; a nested one
  // is placed like an ordinary child.
  if (const Canvas* canvas = go.getComponent<Canvas>();
      canvas && (!parent || !parent->getComponentInParent<Canvas>()))
    return canvas->rootPlacement(w, h);
  UiPlacement parentPlacement;
  if (parent) {
    parentPlacement = placementOf(*parent, w, h);
  } else {
    parentPlacement.rect = {0.0f, 0.0f, static_cast<float>(w), static_cast<float>(h)};
  }
  if (const RectTransform* rt = go.getComponent<RectTransform>()) return placeChild(parentPlacement, *rt);
  return parentPlacement;
}

UiPlacement RectTransform::placementNow() const {
  return placementOf(gameObject(), Screen::width(), Screen::height());
}

Rect RectTransform::rect() const { return placementNow().rect; }

void RectTransform::screenCorners(Vector2 out[4]) const {
  UiPlacement p = placementNow();
  const Rect& r = p.rect;
  out[0] = p.toScreen.apply({r.xMin(), r.yMin()});
  out[1] = p.toScreen.apply({r.xMax(), r.yMin()});
  out[2] = p.toScreen.apply({r.xMax(), r.yMax()});
  out[3] = p.toScreen.apply({r.xMin(), r.yMax()});
}

Rect RectTransform::screenBounds() const {
  Vector2 c[4];
  screenCorners(c);
  Vector2 lo = c[0], hi = c[0];
  for (const Vector2& p : c) {
    lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
    hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
  }
  return Rect::fromMinMax(lo, hi);
}

// Testing in local space keeps the answer exact for turned elements, where screenBounds would be
// too large. A matrix without an inverse contains no point.
bool RectTransform::containsScreenPoint(Vector2 pixel) const {
  UiPlacement p = placementNow();
  bool ok = false;
  Vector2 local = p.toScreen.inverse(&ok).apply(pixel);
  return ok && p.rect.contains(local);
}

Vector2 RectTransform::screenToLocal(Vector2 pixel) const {
  return placementNow().toScreen.inverse().apply(pixel);
}

void RectTransform::stretchToParent() {
  anchorMin = {0, 0};
  anchorMax = {1, 1};
  anchoredPosition = {0, 0};
  sizeDelta = {0, 0};
}

// With both anchors equal the stretch is zero, so the element's size is exactly `size`.
void RectTransform::place(Vector2 anchor, Vector2 position, Vector2 size, Vector2 pivotValue) {
  anchorMin = anchorMax = anchor;
  anchoredPosition = position;
  sizeDelta = size;
  pivot = pivotValue;
}

}  // namespace engine
