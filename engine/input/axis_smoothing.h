// AxisSmoothing: how a digital pair of keys becomes an analogue axis that eases like a thumbstick.
// The value moves toward the keys' target at `sensitivity` units per second, falls back to 0 at
// `gravity` units per second once the keys are let go, and with `snap` jumps to 0 first when the
// player reverses direction, so strafing left-right feels immediate. Pure functions; used by the
// input state for "Horizontal" and "Vertical".
#pragma once

namespace engine {

struct AxisSmoothing {
  float gravity = 3.0f;      // units per second back toward 0 with no key held
  float sensitivity = 3.0f;  // units per second toward the target while a key is held
  bool snap = true;          // reversing direction starts from 0
};

// The value after `dt` seconds of real time, moving from `value` toward `target` (-1, 0 or 1).
float stepAxis(float value, float target, float dt, const AxisSmoothing& smoothing);

// A stick reading with the resting wobble removed: |v| below `deadZone` gives 0, the rest is
// rescaled so that the edge of the dead zone is 0 and full tilt stays 1.
float applyDeadZone(float v, float deadZone);

}  // namespace engine
