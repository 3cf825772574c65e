// BotAim: the look arithmetic of the player bot. The bot turns the view the way a player does,
// with mouse movement; the desktop look turns the body by the "Mouse X" axis times the look
// sensitivity (the axis is 0.1 per pixel) and pitches the camera the same way with "Mouse Y".
// These helpers turn a wanted direction into the yaw/pitch still to go and that into the pixels
// to move the mouse this frame: a proportional step on the angle observed every frame, so the
// loop closes on what the camera really shows (recoil and scope included).
//
// Pure functions; PlayerBot calls them once per frame.
#pragma once

#include "engine/math/vector2.h"
#include "engine/math/vector3.h"

namespace bot {

// Degrees per pixel of mouse movement is kMouseAxisPerPixel × the look sensitivity.
inline constexpr float kMouseAxisPerPixel = 0.1f;

// Heading of a direction about the up axis, degrees: 0 along +Z, 90 along +X.
float yawOf(const engine::Vector3& direction);
// Elevation of a direction, degrees: positive above the horizon.
float pitchOf(const engine::Vector3& direction);
// The same angle in (-180, 180].
float wrapDegrees(float degrees);

struct LookStep {
  engine::Vector2 mouse;    // pixels to move this frame (y up)
  float yawError = 0.0f;    // degrees still to turn right (negative: left)
  float pitchError = 0.0f;  // degrees still to raise the view (negative: lower)
};

// The mouse movement that turns a view looking along `facing` towards `wanted`: `gain` of the
// remaining angle this frame, at most `maxStepDegrees` about each axis. `sensitivity` is the
// look sensitivity the game applies (6 on desktop); a non-positive one moves nothing.
LookStep lookTowards(const engine::Vector3& facing, const engine::Vector3& wanted, float sensitivity,
                     float gain = 0.6f, float maxStepDegrees = 20.0f);

// Angle in degrees between two directions (0 when either is zero).
float angleBetween(const engine::Vector3& a, const engine::Vector3& b);

}  // namespace bot
