/*
 * Builds rotations from angles, axes and directions, blends and combines them, and turns them back
 * into Euler angles. A quaternion and its negation are the same rotation, so the blends flip one
 * input where needed and angle ignores the sign. Builders and blends return unit length, which
 * rotating a vector relies on, and degenerate input mostly falls back to identity.
 */
#include "engine/math/quaternion.h"

#include "engine/math/mathf.h"

#include <cmath>

namespace engine {

Quaternion Quaternion::euler(float xDeg, float yDeg, float zDeg) {
  float hx = xDeg * Mathf::kDeg2Rad * 0.5f, hy = yDeg * Mathf::kDeg2Rad * 0.5f,
        hz = zDeg * Mathf::kDeg2Rad * 0.5f;
  Quaternion qx{std::sin(hx), 0, 0, std::cos(hx)};
  Quaternion qy{0, std::sin(hy), 0, std::cos(hy)};
  Quaternion qz{0, 0, std::sin(hz), std::cos(hz)};
  // The rightmost factor acts first. eulerAngles undoes exactly this order, so the two must change
  // together.
  return qy * qx * qz;
}

Quaternion Quaternion::angleAxis(float angleDeg, const Vector3& axis) {
  Vector3 n = axis.normalized();
  // An axis too short to normalise has no direction to turn about.
  if (n == Vector3::zero()) return identity();
  float h = angleDeg * Mathf::kDeg2Rad * 0.5f;
  float s = std::sin(h);
  // 90 degrees about up gives roughly (0, 0.707, 0, 0.707).
  return {n.x * s, n.y * s, n.z * s, std::cos(h)};
}

namespace {

// Turns three perpendicular unit axes, with za = xa x ya, into a quaternion.
Quaternion fromBasis(const Vector3& xa, const Vector3& ya, const Vector3& za) {
  // Columns are the rotated axes.
  float m00 = xa.x, m01 = ya.x, m02 = za.x;
  float m10 = xa.y, m11 = ya.y, m12 = za.y;
  float m20 = xa.z, m21 = ya.z, m22 = za.z;
  float trace = m00 + m11 + m22;
  Quaternion q;
  // Each branch divides by four times a component known to be large, which keeps s away from zero.
  // A half turn about y has diagonal -1, 1, -1 and trace -1: the first formula would divide by
  // zero, while the m11 branch gets s = 4 and y = 1.
  if (trace > 0.0f) {
    float s = std::sqrt(trace + 1.0f) * 2.0f;
    q.w = 0.25f * s;
    q.x = (m21 - m12) / s;
    q.y = (m02 - m20) / s;
    q.z = (m10 - m01) / s;
  } else if (m00 > m11 && m00 > m22) {
    float s = std::sqrt(1.0f + m00 - m11 - m22) * 2.0f;
    q.w = (m21 - m12) / s;
    q.x = 0.25f * s;
    q.y = (m01 + m10) / s;
    q.z = (m02 + m20) / s;
  } else if (m11 > m22) {
    float s = std::sqrt(1.0f + m11 - m00 - m22) * 2.0f;
    q.w = (m02 - m20) / s;
    q.x = (m01 + m10) / s;
    q.y = 0.25f * s;
    q.z = (m12 + m21) / s;
  } else {
    float s = std::sqrt(1.0f + m22 - m00 - m11) * 2.0f;
    q.w = (m10 - m01) / s;
    q.x = (m02 + m20) / s;
    q.y = (m12 + m21) / s;
    q.z = 0.25f * s;
  }
  return q.normalized();
}

}  // namespace

Quaternion Quaternion::lookRotation(const Vector3& forward, const Vector3& up) {
  Vector3 f = forward.normalized();
  if (f == Vector3::zero()) return identity();
  Vector3 r = Vector3::cross(up, f);
  if (r.sqrMagnitude() < 1e-10f) {
    // Up parallel to forward: any perpendicular right will do.
    r = Vector3::cross(std::fabs(f.y) < 0.99f ? Vector3::up() : Vector3::right(), f);
  }
  // The cross product's length depends on up and on its angle to f, so it needs normalising. u
  // below does not, being the product of two perpendicular unit vectors.
  r = r.normalized();
  Vector3 u = Vector3::cross(f, r);
  return fromBasis(r, u, f);
}

Quaternion Quaternion::fromToRotation(const Vector3& from, const Vector3& to) {
  Vector3 a = from.normalized(), b = to.normalized();
  if (a == Vector3::zero() || b == Vector3::zero()) return identity();
  float d = Vector3::dot(a, b);
  if (d >= 1.0f - 1e-6f) return identity();
  // For opposite vectors the cross product vanishes and gives no axis, so a half turn about some
  // perpendicular is used. Right serves to find it unless a lies along right itself.
  if (d <= -1.0f + 1e-6f) {
    Vector3 axis = Vector3::cross(Vector3::right(), a);
    if (axis.sqrMagnitude() < 1e-6f) axis = Vector3::cross(Vector3::up(), a);
    return angleAxis(180.0f, axis);
  }
  Vector3 c = Vector3::cross(a, b);
  // The cross product has length sin and w is 1 + cos, which normalises to the half angle. At 90
  // degrees both are 1 and become 0.707.
  Quaternion q{c.x, c.y, c.z, 1.0f + d};
  return q.normalized();
}

Quaternion Quaternion::slerpUnclamped(const Quaternion& a, const Quaternion& bIn, float t) {
  Quaternion b = bIn;
  float cosom = dot(a, b);
  // A negative dot means the long way round. Negating b keeps its rotation but takes the shorter
  // arc.
  if (cosom < 0.0f) {
    cosom = -cosom;
    b = {-b.x, -b.y, -b.z, -b.w};
  }
  float s0, s1;
  // Close to equal, sinom nears zero and the division breaks down, so plain linear weights stand
  // in.
  if (1.0f - cosom > 1e-6f) {
    float omega = std::acos(Mathf::clamp(cosom, -1.0f, 1.0f));
    float sinom = std::sin(omega);
    s0 = std::sin((1.0f - t) * omega) / sinom;
    s1 = std::sin(t * omega) / sinom;
  } else {
    s0 = 1.0f - t;
    s1 = t;
  }
  return Quaternion{s0 * a.x + s1 * b.x, s0 * a.y + s1 * b.y, s0 * a.z + s1 * b.z, s0 * a.w + s1 * b.w}
      .normalized();
}

Quaternion Quaternion::slerp(const Quaternion& a, const Quaternion& b, float t) {
  return slerpUnclamped(a, b, Mathf::clamp01(t));
}

Quaternion Quaternion::lerp(const Quaternion& a, const Quaternion& bIn, float t) {
  t = Mathf::clamp01(t);
  // Same sign flip as slerp for the shorter way. The straight blend skips the trigonometry, but
  // its turning speed is not constant over t.
  Quaternion b = dot(a, bIn) < 0.0f ? Quaternion{-bIn.x, -bIn.y, -bIn.z, -bIn.w} : bIn;
  return Quaternion{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t,
                    a.w + (b.w - a.w) * t}
      .normalized();
}

float Quaternion::angle(const Quaternion& a, const Quaternion& b) {
  float d = std::fabs(dot(a.normalized(), b.normalized()));
  // Differences below roughly 0.16 degrees count as none, which rotateTowards uses to snap to its
  // goal.
  if (d > 1.0f - 1e-6f) return 0.0f;
  return std::acos(Mathf::clamp(d, 0.0f, 1.0f)) * 2.0f * Mathf::kRad2Deg;
}

Quaternion Quaternion::rotateTowards(const Quaternion& from, const Quaternion& to, float maxDegrees) {
  float a = angle(from, to);
  // Also guards the division below.
  if (a == 0.0f) return to;
  // A limit of 30 on a 90 degree gap gives t = 1/3. The cap at 1 prevents overshoot.
  return slerpUnclamped(from, to, std::min(1.0f, maxDegrees / a));
}

Quaternion Quaternion::inverse(const Quaternion& q) {
  // n is the squared length, so dividing the conjugate by it inverts non-unit quaternions too.
  float n = dot(q, q);
  if (n < 1e-12f) return identity();
  return {-q.x / n, -q.y / n, -q.z / n, q.w / n};
}

Quaternion Quaternion::normalized() const {
  float n = std::sqrt(dot(*this, *this));
  if (n < 1e-12f) return identity();
  return {x / n, y / n, z / n, w / n};
}

// Order matters: (a * b) * v equals a * (b * v), so the right operand turns first.
Quaternion Quaternion::operator*(const Quaternion& o) const {
  return {w * o.x + x * o.w + y * o.z - z * o.y, w * o.y - x * o.z + y * o.w + z * o.x,
          w * o.z + x * o.y - y * o.x + z * o.w, w * o.w - x * o.x - y * o.y - z * o.z};
}

Vector3 Quaternion::operator*(const Vector3& v) const {
  // v' = v + 2w(q x v) + 2 q x (q x v)
  Vector3 q{x, y, z};
  // Holds for unit quaternions only, and nothing is normalised here.
  Vector3 t = Vector3::cross(q, v) * 2.0f;
  return v + t * w + Vector3::cross(q, t);
}

Vector3 Quaternion::eulerAngles() const {
  Quaternion q = normalized();
  float m02 = 2 * (q.x * q.z + q.w * q.y);
  float m10 = 2 * (q.x * q.y + q.w * q.z);
  float m11 = 1 - 2 * (q.x * q.x + q.z * q.z);
  float m12 = 2 * (q.y * q.z - q.w * q.x);
  float m22 = 1 - 2 * (q.x * q.x + q.y * q.y);
  float m00 = 1 - 2 * (q.y * q.y + q.z * q.z);
  float m20 = 2 * (q.x * q.z - q.w * q.y);
  // Rounding can push the sine just past 1, where asin would return NaN.
  float sx = Mathf::clamp(-m12, -1.0f, 1.0f);
  float ax = std::asin(sx);
  float ay, az;
  if (std::fabs(sx) < 0.99999f) {
    ay = std::atan2(m02, m22);
    az = std::atan2(m10, m11);
  } else {
    // Looking straight up or down: roll folds into yaw.
    ay = std::atan2(-m20, m00);
    az = 0.0f;
  }
  auto wrap = [](float rad) {
    float d = rad * Mathf::kRad2Deg;
    d = std::fmod(d, 360.0f);
    if (d < 0) d += 360.0f;
    // A tiny negative angle plus 360 can round to exactly 360, which must become 0 to stay in
    // range.
    if (d >= 360.0f) d -= 360.0f;
    return d;
  };
  return {wrap(ax), wrap(ay), wrap(az)};
}

}  // namespace engine
