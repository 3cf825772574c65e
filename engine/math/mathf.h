// Mathf: scalar helpers with the engine's number conventions. Angles are degrees unless a name
// says otherwise; rounding to an integer sends halves to the even neighbour (2.5 -> 2, 3.5 -> 4).
#pragma once

#include <algorithm>
#include <cmath>

namespace engine::Mathf {

inline constexpr float kPi = 3.14159265358979323846f;
inline constexpr float kDeg2Rad = kPi / 180.0f;
inline constexpr float kRad2Deg = 180.0f / kPi;
inline constexpr float kEpsilon = 1e-6f;
inline constexpr float kInfinity = INFINITY;

inline float clamp(float v, float lo, float hi) { return v < lo ? lo : (v > hi ? hi : v); }
inline int clamp(int v, int lo, int hi) { return v < lo ? lo : (v > hi ? hi : v); }
inline float clamp01(float v) { return clamp(v, 0.0f, 1.0f); }
inline float lerp(float a, float b, float t) { return a + (b - a) * clamp01(t); }
inline float lerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }
// Equal ends would divide by zero, so they give 0. Reversed ends work: (10, 0, 5) gives 0.5.
inline float inverseLerp(float a, float b, float v) { return a == b ? 0.0f : clamp01((v - a) / (b - a)); }
// Halves go to the even neighbour.
inline float round(float v) { return std::nearbyint(v); }
inline int roundToInt(float v) { return static_cast<int>(std::nearbyint(v)); }
inline int floorToInt(float v) { return static_cast<int>(std::floor(v)); }
inline int ceilToInt(float v) { return static_cast<int>(std::ceil(v)); }
// Zero counts as positive, so the result is never 0.
inline float sign(float v) { return v >= 0.0f ? 1.0f : -1.0f; }
inline bool approximately(float a, float b) {
  // The tolerance grows with the larger value, about 0.001 at 1000. The tiny floor lets two zeros
  // pass the strict comparison.
  return std::fabs(b - a) < std::max(1e-6f * std::max(std::fabs(a), std::fabs(b)), 1e-37f * 8.0f);
}
// Angle wrapped to (-180, 180].
inline float deltaAngle(float current, float target) {
  // fmod keeps the sign and leaves less than a full turn, so one correction is enough: 350 to 10
  // gives -340, then 20.
  float d = std::fmod(target - current, 360.0f);
  if (d > 180.0f) d -= 360.0f;
  if (d <= -180.0f) d += 360.0f;
  return d;
}
inline float lerpAngle(float a, float b, float t) { return a + deltaAngle(a, b) * clamp01(t); }
inline float moveTowards(float current, float target, float maxDelta) {
  // Snapping to the target prevents overshoot. A negative maxDelta moves away from it.
  if (std::fabs(target - current) <= maxDelta) return target;
  return current + sign(target - current) * maxDelta;
}
inline float moveTowardsAngle(float current, float target, float maxDelta) {
  float d = deltaAngle(current, target);
  if (-maxDelta < d && d < maxDelta) return target;
  // Aims at current + d, not target, to go the short way round: 350 towards 10 by 5 heads for 370
  // and gives 355. The result is not wrapped.
  return moveTowards(current, current + d, maxDelta);
}
inline float repeat(float t, float length) {
  // floor wraps negative input upwards: -1 with length 4 gives 3. The clamp catches rounding at
  // the ends.
  return clamp(t - std::floor(t / length) * length, 0.0f, length);
}
inline float pingPong(float t, float length) {
  // One full cycle is there and back: with length 3, t = 4 gives 3 - |4 - 3| = 2.
  t = repeat(t, length * 2.0f);
  return length - std::fabs(t - length);
}
inline float smoothStep(float from, float to, float t) {
  t = clamp01(t);
  // The cubic is flat at both ends: 0.25 becomes 0.15625, while 0.5 stays 0.5.
  t = -2.0f * t * t * t + 3.0f * t * t;
  return to * t + from * (1.0f - t);
}
// Critically damped spring towards target; velocity is carried between calls.
float smoothDamp(float current, float target, float& velocity, float smoothTime, float deltaTime,
                 float maxSpeed = kInfinity);

}  // namespace engine::Mathf
