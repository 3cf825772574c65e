// Vector3: three floats in metres (positions, directions) or degrees (Euler angles).
// World axes: Y up, Z forward, X right (left-handed). normalized() of a vector of length 1e-5 or
// less is zero; projecting onto a plane with a degenerate normal leaves the vector unchanged.
#pragma once

#include <cmath>

namespace engine {

// Plain value type with no invariant of its own: unit length, where a function needs it, is up to
// the caller.
struct Vector3 {
  float x = 0.0f;
  float y = 0.0f;
  float z = 0.0f;

  constexpr Vector3() = default;
  constexpr Vector3(float x_, float y_, float z_) : x(x_), y(y_), z(z_) {}

  static constexpr Vector3 zero() { return {0, 0, 0}; }
  static constexpr Vector3 one() { return {1, 1, 1}; }
  static constexpr Vector3 up() { return {0, 1, 0}; }
  static constexpr Vector3 down() { return {0, -1, 0}; }
  static constexpr Vector3 forward() { return {0, 0, 1}; }
  static constexpr Vector3 back() { return {0, 0, -1}; }
  static constexpr Vector3 right() { return {1, 0, 0}; }
  static constexpr Vector3 left() { return {-1, 0, 0}; }

  constexpr Vector3 operator+(const Vector3& o) const { return {x + o.x, y + o.y, z + o.z}; }
  constexpr Vector3 operator-(const Vector3& o) const { return {x - o.x, y - o.y, z - o.z}; }
  constexpr Vector3 operator-() const { return {-x, -y, -z}; }
  constexpr Vector3 operator*(float s) const { return {x * s, y * s, z * s}; }
  // s must not be zero, here and in operator/=, as neither checks.
  constexpr Vector3 operator/(float s) const { return {x / s, y / s, z / s}; }
  Vector3& operator+=(const Vector3& o) {
    x += o.x;
    y += o.y;
    z += o.z;
    return *this;
  }
  Vector3& operator-=(const Vector3& o) {
    x -= o.x;
    y -= o.y;
    z -= o.z;
    return *this;
  }
  Vector3& operator*=(float s) {
    x *= s;
    y *= s;
    z *= s;
    return *this;
  }
  Vector3& operator/=(float s) {
    x /= s;
    y /= s;
    z /= s;
    return *this;
  }
  // Exact comparison. Testing normalized() against zero() still works, because vectors that are
  // too short come back as exactly zero.
  constexpr bool operator==(const Vector3&) const = default;
  // 0 is x, 1 is y and any other index is z. This overload returns a reference, so assigning to it
  // changes the vector.
  float& operator[](int i) { return i == 0 ? x : (i == 1 ? y : z); }
  float operator[](int i) const { return i == 0 ? x : (i == 1 ? y : z); }

  // Avoids the square root. Compare it with a squared limit, as clampMagnitude does.
  float sqrMagnitude() const { return x * x + y * y + z * z; }
  float magnitude() const { return std::sqrt(sqrMagnitude()); }
  Vector3 normalized() const {
    float m = magnitude();
    return m > 1e-5f ? Vector3{x / m, y / m, z / m} : Vector3{};
  }
  // A vector too short to normalise becomes zero, so its direction is lost.
  void normalize() { *this = normalized(); }

  // Product of both lengths and the cosine between them: zero at right angles, negative when they
  // point apart.
  static float dot(const Vector3& a, const Vector3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
  // Perpendicular to both inputs, and zero when they are parallel. Swapping the arguments flips
  // the sign: up x forward is right, forward x up is left. lookRotation depends on this order.
  static Vector3 cross(const Vector3& a, const Vector3& b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
  }
  static Vector3 scale(const Vector3& a, const Vector3& b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
  static float distance(const Vector3& a, const Vector3& b) { return (a - b).magnitude(); }
  static Vector3 lerp(const Vector3& a, const Vector3& b, float t) {
    // Keeps t in 0..1; lerpUnclamped leaves it free and so extrapolates beyond a and b.
    t = t < 0 ? 0 : (t > 1 ? 1 : t);
    return a + (b - a) * t;
  }
  static Vector3 lerpUnclamped(const Vector3& a, const Vector3& b, float t) { return a + (b - a) * t; }
  // Steps at most maxDelta along the straight line and lands exactly on target once within reach.
  static Vector3 moveTowards(const Vector3& current, const Vector3& target, float maxDelta);
  static Vector3 clampMagnitude(const Vector3& v, float maxLength);
  static Vector3 project(const Vector3& v, const Vector3& onNormal);
  // v minus its part along the plane normal; a degenerate normal leaves v unchanged.
  static Vector3 projectOnPlane(const Vector3& v, const Vector3& planeNormal);
  // The normal must be unit length, as it is not normalised here. (1, -1, 0) off (0, 1, 0) has dot
  // -1 and becomes (1, 1, 0).
  static Vector3 reflect(const Vector3& direction, const Vector3& normal) {
    return direction - normal * (2.0f * dot(normal, direction));
  }
  // Unsigned angle in degrees between a and b (0 when either is degenerate).
  static float angle(const Vector3& a, const Vector3& b);
  // The size comes from angle and the sign from which side of axis the cross product falls:
  // forward to right about up is +90.
  static float signedAngle(const Vector3& from, const Vector3& to, const Vector3& axis);
  // Works per component, so the result may equal neither input: (1, 5, 2) and (3, 4, 2) give (1,
  // 4, 2).
  static Vector3 min(const Vector3& a, const Vector3& b) {
    return {a.x < b.x ? a.x : b.x, a.y < b.y ? a.y : b.y, a.z < b.z ? a.z : b.z};
  }
  static Vector3 max(const Vector3& a, const Vector3& b) {
    return {a.x > b.x ? a.x : b.x, a.y > b.y ? a.y : b.y, a.z > b.z ? a.z : b.z};
  }
  // Smooths each axis on its own. velocity is read and updated, so the caller must keep it between
  // calls.
  static Vector3 smoothDamp(const Vector3& current, const Vector3& target, Vector3& velocity,
                            float smoothTime, float deltaTime);
  // Swings the direction along the arc while blending the length, where lerp cuts straight across.
  // If either vector is nearly zero it falls back to lerp.
  static Vector3 slerp(const Vector3& a, const Vector3& b, float t);
};

inline constexpr Vector3 operator*(float s, const Vector3& v) { return v * s; }

}  // namespace engine
