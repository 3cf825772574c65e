// InputDevice: which kind of device the player used last — keyboard and mouse, fingers, or a
// gamepad. The HUD's button hints read it (InputSystem::lastDevice()) to show the keys, the
// pad's face buttons or nothing (touch controls carry their own labels). The input system
// updates it at the start of every frame from that frame's events, so a hint follows the very
// first press of another device in the same frame, before any update() runs.
//
// Small noise never counts as a switch: a stick resting inside its dead zone, a trigger barely
// touched or a device being plugged in leaves the device as it was. On-screen control presses
// are the touch that made them, so they count as touch. In mobile mode the mouse drives a
// finger and counts as touch. Main thread only.
#pragma once

#include "engine/input/input_event.h"

#include <cstdint>
#include <span>

namespace engine {

enum class InputDevice : uint8_t { KeyboardMouse, Touch, Gamepad };

// Stable name for logs and settings: "KeyboardMouse", "Touch", "Gamepad".
const char* inputDeviceName(InputDevice device);

// The device `event` shows the player using, if it shows one (controller axes only past
// `stickThreshold`, triggers past half way).
bool deviceOfEvent(const InputEvent& event, bool mobile, float stickThreshold, InputDevice& out);

// The device after a frame's events: the last event that shows a device wins, so the hint
// matches whatever the player touched last in the frame.
InputDevice lastDeviceAfter(std::span<const InputEvent> events, InputDevice previous, bool mobile);

}  // namespace engine
