// Rect and UiMatrix: the 2D geometry of the user interface. Rect is an axis-aligned rectangle
// (x, y is its lower-left corner; y grows upwards, as mouse and touch positions do). UiMatrix is
// a 2D affine map (rotation, scale, translation) from an element's local space to screen
// pixels. Plain values; used by the layout, the draw lists and the event system.
#pragma once

#include "engine/math/vector2.h"

#include <cmath>

namespace engine {

struct Rect {
  float x = 0.0f;
  float y = 0.0f;
  float width = 0.0f;
  float height = 0.0f;

  constexpr float xMin() const { return x; }
  constexpr float yMin() const { return y; }
  constexpr float xMax() const { return x + width; }
  constexpr float yMax() const { return y + height; }
  constexpr Vector2 min() const { return {x, y}; }
  constexpr Vector2 max() const { return {x + width, y + height}; }
  constexpr Vector2 size() const { return {width, height}; }
  constexpr Vector2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
  constexpr bool contains(Vector2 p) const {
    return p.x >= x && p.x <= x + width && p.y >= y && p.y <= y + height;
  }
  static constexpr Rect fromMinMax(Vector2 lo, Vector2 hi) { return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y}; }
  constexpr bool operator==(const Rect&) const = default;
};

// x' = a*x + c*y + tx, y' = b*x + d*y + ty.
struct UiMatrix {
  float a = 1.0f, b = 0.0f, c = 0.0f, d = 1.0f, tx = 0.0f, ty = 0.0f;

  Vector2 apply(Vector2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
  Vector2 applyVector(Vector2 v) const { return {a * v.x + c * v.y, b * v.x + d * v.y}; }
  UiMatrix operator*(const UiMatrix& o) const {
    return {a * o.a + c * o.b, b * o.a + d * o.b,        a * o.c + c * o.d,
            b * o.c + d * o.d, a * o.tx + c * o.ty + tx, b * o.tx + d * o.ty + ty};
  }
  // The identity when the map is degenerate (a zero scale): nothing can be hit through it.
  UiMatrix inverse(bool* ok = nullptr) const {
    float det = a * d - b * c;
    if (std::fabs(det) < 1e-12f) {
      if (ok) *ok = false;
      return {};
    }
    if (ok) *ok = true;
    float inv = 1.0f / det;
    UiMatrix m{d * inv, -b * inv, -c * inv, a * inv, 0, 0};
    m.tx = -(m.a * tx + m.c * ty);
    m.ty = -(m.b * tx + m.d * ty);
    return m;
  }
  // True when the map only scales and translates (text can then be snapped to pixels).
  bool axisAligned() const { return std::fabs(b) < 1e-6f && std::fabs(c) < 1e-6f; }

  static UiMatrix translate(Vector2 t) { return {1, 0, 0, 1, t.x, t.y}; }
  static UiMatrix scale(float sx, float sy) { return {sx, 0, 0, sy, 0, 0}; }
  // Counter-clockwise on screen for a positive angle.
  static UiMatrix rotate(float degrees) {
    float r = degrees * 0.017453292519943295f;
    float cs = std::cos(r), sn = std::sin(r);
    return {cs, sn, -sn, cs, 0, 0};
  }
};

}  // namespace engine
