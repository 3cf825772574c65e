// Vector2: two floats, for look and movement input and for screen and UI positions.
#pragma once

#include <cmath>

namespace engine {

// Plain value type that starts at zero. Binary operators return new vectors, while the compound
// ones edit in place and return themselves for chaining.
struct Vector2 {
  float x = 0.0f;
  float y = 0.0f;

  constexpr Vector2() = default;
  constexpr Vector2(float x_, float y_) : x(x_), y(y_) {}

  static constexpr Vector2 zero() { return {0, 0}; }
  static constexpr Vector2 one() { return {1, 1}; }
  static constexpr Vector2 up() { return {0, 1}; }
  static constexpr Vector2 right() { return {1, 0}; }

  constexpr Vector2 operator+(Vector2 o) const { return {x + o.x, y + o.y}; }
  constexpr Vector2 operator-(Vector2 o) const { return {x - o.x, y - o.y}; }
  constexpr Vector2 operator-() const { return {-x, -y}; }
  constexpr Vector2 operator*(float s) const { return {x * s, y * s}; }
  // s must not be zero, as there is no check.
  constexpr Vector2 operator/(float s) const { return {x / s, y / s}; }
  Vector2& operator+=(Vector2 o) {
    x += o.x;
    y += o.y;
    return *this;
  }
  Vector2& operator-=(Vector2 o) {
    x -= o.x;
    y -= o.y;
    return *this;
  }
  Vector2& operator*=(float s) {
    x *= s;
    y *= s;
    return *this;
  }
  // Exact comparison of both components, with no tolerance.
  constexpr bool operator==(const Vector2&) const = default;

  // Skips the square root, enough for comparing lengths if the limit is squared too.
  float sqrMagnitude() const { return x * x + y * y; }
  float magnitude() const { return std::sqrt(sqrMagnitude()); }
  // Zero for vectors of length 1e-5 or less.
  Vector2 normalized() const {
    float m = magnitude();
    return m > 1e-5f ? Vector2{x / m, y / m} : Vector2{};
  }
  static float dot(Vector2 a, Vector2 b) { return a.x * b.x + a.y * b.y; }
  static float distance(Vector2 a, Vector2 b) { return (a - b).magnitude(); }
  static Vector2 lerp(Vector2 a, Vector2 b, float t) {
    // Keeps t in 0..1, so the result never runs past a or b.
    t = t < 0 ? 0 : (t > 1 ? 1 : t);
    return a + (b - a) * t;
  }
  static Vector2 clampMagnitude(Vector2 v, float maxLength) {
    float sq = v.sqrMagnitude();
    // Squares are compared so that short vectors cost no root. (3, 4) limited to 2 has 25 > 4 and
    // becomes (1.2, 1.6).
    if (sq > maxLength * maxLength) return v.normalized() * maxLength;
    return v;
  }
  // Signed angle in degrees from a to b (counter-clockwise positive).
  static float signedAngle(Vector2 a, Vector2 b);
  static float angle(Vector2 a, Vector2 b);
};

inline constexpr Vector2 operator*(float s, Vector2 v) { return v * s; }

inline float Vector2::angle(Vector2 a, Vector2 b) {
  float denom = std::sqrt(a.sqrMagnitude() * b.sqrMagnitude());
  // Without a usable length there is no angle, and the division would fail.
  if (denom < 1e-15f) return 0.0f;
  float d = dot(a, b) / denom;
  // Rounding can leave the cosine just outside -1..1, where acos gives NaN.
  d = d < -1 ? -1 : (d > 1 ? 1 : d);
  return std::acos(d) * 57.29577951308232f;
}

inline float Vector2::signedAngle(Vector2 a, Vector2 b) {
  float unsignedAngle = angle(a, b);
  // The sign comes from the 2D cross product: (1, 0) to (0, 1) is +90, the reverse -90. Zero
  // counts as positive, so opposite vectors usually give +180.
  float s = (a.x * b.y - a.y * b.x) >= 0 ? 1.0f : -1.0f;
  return unsignedAngle * s;
}

}  // namespace engine
