/*
 * Turns directions into yaw and pitch, and the angles still to go into a mouse movement, scaled by
 * gain, clamped and divided by the degrees per pixel.
 */
#include "game/bot/bot_aim.h"

#include "engine/math/mathf.h"

#include <algorithm>
#include <cmath>

namespace bot {

using engine::Mathf::kRad2Deg;

float yawOf(const engine::Vector3& d) { return std::atan2(d.x, d.z) * kRad2Deg; }

float pitchOf(const engine::Vector3& d) {
  float flat = std::sqrt(d.x * d.x + d.z * d.z);
  return std::atan2(d.y, flat) * kRad2Deg;
}

// fmod keeps the sign: 350 becomes -10, -190 becomes 170.
float wrapDegrees(float degrees) {
  float a = std::fmod(degrees, 360.0f);
  if (a > 180.0f) a -= 360.0f;
  if (a <= -180.0f) a += 360.0f;
  return a;
}

LookStep lookTowards(const engine::Vector3& facing, const engine::Vector3& wanted, float sensitivity,
                     float gain, float maxStepDegrees) {
  LookStep step;
  step.yawError = wrapDegrees(yawOf(wanted) - yawOf(facing));
  step.pitchError = pitchOf(wanted) - pitchOf(facing);
  // The negated test also stops NaN before the division; the errors are already filled in.
  if (!(sensitivity > 0.0f)) return step;
  // With sensitivity 6 and gain 0.6, a 30 degree error gives an 18 degree step, or 30 pixels.
  const float perPixel = kMouseAxisPerPixel * sensitivity;
  float yaw = std::clamp(step.yawError * gain, -maxStepDegrees, maxStepDegrees);
  float pitch = std::clamp(step.pitchError * gain, -maxStepDegrees, maxStepDegrees);
  // Mouse right turns right; mouse up raises the view.
  step.mouse = {yaw / perPixel, pitch / perPixel};
  return step;
}

float angleBetween(const engine::Vector3& a, const engine::Vector3& b) {
  float m = a.magnitude() * b.magnitude();
  if (m <= 1e-6f) return 0.0f;
  return std::acos(std::clamp(engine::Vector3::dot(a, b) / m, -1.0f, 1.0f)) * kRad2Deg;
}

}  // namespace bot
