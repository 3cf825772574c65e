// Quaternion: a rotation. Euler angles are degrees applied z first, then x, then y
// (q = y * x * z), so euler(0, 90, 0) turns forward (+Z) to right (+X) and a positive x angle
// pitches forward down. eulerAngles() returns each angle in [0, 360).
#pragma once

#include "engine/math/vector3.h"

namespace engine {

struct Quaternion {
  float x = 0.0f;
  float y = 0.0f;
  float z = 0.0f;
  float w = 1.0f;

  constexpr Quaternion() = default;
  constexpr Quaternion(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}

  static constexpr Quaternion identity() { return {0, 0, 0, 1}; }
  static Quaternion euler(float xDeg, float yDeg, float zDeg);
  static Quaternion euler(const Vector3& deg) { return euler(deg.x, deg.y, deg.z); }
  static Quaternion angleAxis(float angleDeg, const Vector3& axis);
  // Rotation whose forward is `forward` and whose up is as close to `up` as possible; identity for
  // a zero forward.
  static Quaternion lookRotation(const Vector3& forward, const Vector3& up = Vector3::up());
  static Quaternion fromToRotation(const Vector3& from, const Vector3& to);
  static Quaternion slerp(const Quaternion& a, const Quaternion& b, float t);
  static Quaternion slerpUnclamped(const Quaternion& a, const Quaternion& b, float t);
  static Quaternion lerp(const Quaternion& a, const Quaternion& b, float t);
  static Quaternion rotateTowards(const Quaternion& from, const Quaternion& to, float maxDegrees);
  static Quaternion inverse(const Quaternion& q);
  static float dot(const Quaternion& a, const Quaternion& b) {
    return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
  }
  // Angle in degrees between two rotations.
  static float angle(const Quaternion& a, const Quaternion& b);

  Vector3 eulerAngles() const;
  Quaternion normalized() const;
  Quaternion inverse() const { return inverse(*this); }

  Quaternion operator*(const Quaternion& o) const;
  Vector3 operator*(const Vector3& v) const;
  bool operator==(const Quaternion& o) const { return dot(*this, o) > 1.0f - 1e-6f; }
};

}  // namespace engine
