/*
 * Holds the vector functions that lean on Mathf or Quaternion. quaternion.h includes vector3.h, so
 * keeping them here avoids a circular include.
 */
#include "engine/math/vector3.h"

#include "engine/math/mathf.h"
#include "engine/math/quaternion.h"

namespace engine {

Vector3 Vector3::moveTowards(const Vector3& current, const Vector3& target, float maxDelta) {
  Vector3 d = target - current;
  float m = d.magnitude();
  // The zero test prevents a division by zero when the points coincide and maxDelta is negative.
  if (m <= maxDelta || m == 0.0f) return target;
  return current + d / m * maxDelta;
}

Vector3 Vector3::clampMagnitude(const Vector3& v, float maxLength) {
  if (v.sqrMagnitude() > maxLength * maxLength) return v.normalized() * maxLength;
  return v;
}

Vector3 Vector3::project(const Vector3& v, const Vector3& onNormal) {
  float sq = dot(onNormal, onNormal);
  // sq is a squared length, hence the squared epsilon.
  if (sq < Mathf::kEpsilon * Mathf::kEpsilon) return zero();
  // Dividing by the squared length means onNormal need not be unit: (3, 4, 0) on (2, 0, 0) gives 6
  // / 4 * 2 = 3 along x.
  return onNormal * (dot(v, onNormal) / sq);
}

Vector3 Vector3::projectOnPlane(const Vector3& v, const Vector3& planeNormal) {
  float sq = dot(planeNormal, planeNormal);
  if (sq < Mathf::kEpsilon * Mathf::kEpsilon) return v;
  return v - planeNormal * (dot(v, planeNormal) / sq);
}

float Vector3::angle(const Vector3& a, const Vector3& b) {
  float denom = std::sqrt(a.sqrMagnitude() * b.sqrMagnitude());
  if (denom < 1e-15f) return 0.0f;
  float d = Mathf::clamp(dot(a, b) / denom, -1.0f, 1.0f);
  return std::acos(d) * Mathf::kRad2Deg;
}

float Vector3::signedAngle(const Vector3& from, const Vector3& to, const Vector3& axis) {
  float a = angle(from, to);
  Vector3 c = cross(from, to);
  // A cross product at right angles to axis counts as positive.
  float s = dot(axis, c) < 0.0f ? -1.0f : 1.0f;
  return a * s;
}

Vector3 Vector3::smoothDamp(const Vector3& current, const Vector3& target, Vector3& velocity,
                            float smoothTime, float deltaTime) {
  return {Mathf::smoothDamp(current.x, target.x, velocity.x, smoothTime, deltaTime),
          Mathf::smoothDamp(current.y, target.y, velocity.y, smoothTime, deltaTime),
          Mathf::smoothDamp(current.z, target.z, velocity.z, smoothTime, deltaTime)};
}

Vector3 Vector3::slerp(const Vector3& a, const Vector3& b, float t) {
  t = Mathf::clamp01(t);
  float la = a.magnitude(), lb = b.magnitude();
  if (la < 1e-5f || lb < 1e-5f) return lerp(a, b, t);
  // Turns a's direction part of the way and blends the length separately: (2, 0, 0) to (0, 0, 4)
  // at 0.5 has length 3, at 45 degrees.
  Quaternion q = Quaternion::slerp(Quaternion::identity(), Quaternion::fromToRotation(a, b), t);
  return (q * (a / la)) * Mathf::lerpUnclamped(la, lb, t);
}

}  // namespace engine
