// Touch: one finger on the screen as game code sees it in this frame (`Input::getTouch(i)`).
// Records are rebuilt by the input system at the start of every frame; copy what you need.
#pragma once

#include "engine/math/vector2.h"

namespace engine {

enum class TouchPhase {
  Began,       // the finger landed this frame
  Moved,       // it moved since the previous frame
  Stationary,  // it is down and did not move
  Ended,       // it lifted this frame (reported once, in the frame after it landed at the earliest)
  Canceled,    // the system took it away (focus lost, device gone)
};

struct Touch {
  // Small number, stable while the finger is down: the lowest id not in use when it landed
  // (the first finger is 0, the mouse in mobile mode is 0 when no other finger is down).
  int fingerId = 0;
  Vector2 position;        // pixels, origin bottom-left of the screen
  Vector2 deltaPosition;   // pixels moved since the previous frame
  float deltaTime = 0.0f;  // seconds (real time) since this touch last changed
  TouchPhase phase = TouchPhase::Began;
  int tapCount = 1;  // 2 for a quick second tap near the first one, and so on
};

const char* touchPhaseName(TouchPhase phase);

}  // namespace engine
