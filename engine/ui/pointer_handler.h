// PointerHandler: what a component implements to receive presses, releases, clicks and drags
// from the EventSystem. The system hits the topmost graphic under a pointer and sends the
// events to the first handler on that graphic's object or its parents (a label inside a button
// sends its presses to the button). Positions are screen pixels, origin bottom-left.
#pragma once

#include "engine/math/vector2.h"

namespace engine {

inline constexpr int kMousePointerId = -1;

struct PointerEvent {
  int pointerId = kMousePointerId;  // touch finger id, or kMousePointerId
  Vector2 position;                 // pixels now
  Vector2 delta;                    // pixels since the previous event of this pointer
  Vector2 pressPosition;            // where the press began
  bool dragging = false;
};

class PointerHandler {
 public:
  virtual ~PointerHandler() = default;
  // Whether this handler takes events now (active, enabled, interactable).
  virtual bool acceptsPointer() const { return true; }
  // Handlers that follow a moving finger from the first pixel (sliders, the joystick) say
  // true; others get drags only after the pointer moved past the drag threshold.
  virtual bool wantsImmediateDrag() const { return false; }

  virtual void onPointerEnter(const PointerEvent& e) {}
  virtual void onPointerExit(const PointerEvent& e) {}
  virtual void onPointerDown(const PointerEvent& e) {}
  virtual void onPointerUp(const PointerEvent& e) {}
  // Released over the same handler it was pressed on.
  virtual void onPointerClick(const PointerEvent& e) {}
  virtual void onBeginDrag(const PointerEvent& e) {}
  virtual void onDrag(const PointerEvent& e) {}
  virtual void onEndDrag(const PointerEvent& e) {}
};

}  // namespace engine
