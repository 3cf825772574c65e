/*
 * Moves an axis value toward its target by a bounded step and rescales stick readings past a dead
 * zone. No state is kept here: the caller stores the value between calls.
 */
#include "engine/input/axis_smoothing.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {
float moveTowards(float current, float target, float maxDelta) {
  // Landing exactly on the target stops the value from overshooting and swinging around it.
  if (std::fabs(target - current) <= maxDelta) return target;
  return current + (target > current ? maxDelta : -maxDelta);
}
}  // namespace

float stepAxis(float value, float target, float dt, const AxisSmoothing& smoothing) {
  if (dt < 0.0f) dt = 0.0f;
  if (target != 0.0f) {
    if (smoothing.snap && value != 0.0f && (value > 0.0f) != (target > 0.0f)) value = 0.0f;
    return moveTowards(value, target, smoothing.sensitivity * dt);
  }
  return moveTowards(value, 0.0f, smoothing.gravity * dt);
}

float applyDeadZone(float v, float deadZone) {
  float a = std::fabs(v);
  if (a < deadZone || deadZone >= 1.0f) return 0.0f;
  // With deadZone 0.2, a reading of 0.6 gives 0.4 / 0.8 = 0.5.
  float scaled = std::min(1.0f, (a - deadZone) / (1.0f - deadZone));
  return v < 0.0f ? -scaled : scaled;
}

}  // namespace engine
