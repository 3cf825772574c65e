// EventSystem: turns this frame's mouse and touches into presses, releases, clicks and drags
// on the user interface. For each pointer it finds the topmost graphic that catches pointers
// (last drawn wins: higher canvas sortOrder, then later in the hierarchy; an open dropdown list
// is above everything) and sends the events to the handler on it or its parents. A press that
// lands on the interface belongs to it until released, so the game must not also act on it:
// guns and the touch look ask isPointerOverUi / isPointerCaptured before using a press.
//
// The UiSystem runs it once per frame at the start of the frame, right after input is
// latched, so controls react before any update() of that frame and the flags are valid for
// the whole frame. Main thread only.
#pragma once

#include "engine/core/object.h"
#include "engine/core/ref.h"
#include "engine/math/vector2.h"
#include "engine/ui/pointer_handler.h"

#include <vector>

namespace engine {

class Canvas;
class Component;
class Dropdown;
class GameObject;
class Graphic;

// One pointer as the input gives it this frame.
struct PointerSample {
  int id = kMousePointerId;
  Vector2 position;       // pixels, origin bottom-left
  bool held = false;      // down now
  bool pressed = false;   // went down this frame
  bool released = false;  // went up this frame
};

class EventSystem {
 public:
  // Pixels a pointer must move before a press becomes a drag (for handlers that do not drag
  // at once).
  float dragThreshold = 10.0f;

  // One frame: `canvases` in draw order (bottom first), laid out already.
  void process(const std::vector<Canvas*>& canvases, const std::vector<PointerSample>& pointers);

  // The pointer is over a graphic that catches pointers (this frame).
  bool isPointerOverUi(int pointerId = kMousePointerId) const;
  // The pointer's current press began on the interface (true through the frame it is released).
  bool isPointerCaptured(int pointerId = kMousePointerId) const;
  // Either of the two: the game should leave this pointer alone this frame.
  bool consumedThisFrame(int pointerId = kMousePointerId) const {
    return isPointerOverUi(pointerId) || isPointerCaptured(pointerId);
  }
  bool anyPointerCaptured() const;

  // The topmost graphic at a screen point among `canvases` (nullptr: none).
  static Graphic* raycast(const std::vector<Canvas*>& canvases, Vector2 screen);
  // The first handler that takes pointers on `go` or its parents.
  static Component* handlerFor(GameObject* go);

  // The event system of the current engine's UiSystem, or nullptr.
  static EventSystem* current();

  // Releases every pointer (scene change, focus loss): handlers get their up and end-drag.
  void cancelAll();

 private:
  struct Pointer {
    int id = 0;
    Vector2 position;
    Vector2 pressPosition;
    Ref<Component> pressed;
    Ref<Component> hovered;
    Ref<Dropdown> popup;  // press began in this dropdown's open list
    bool held = false;
    bool dragging = false;
    bool captured = false;
    bool overUi = false;
    bool seen = false;
  };
  Pointer& pointer(int id);
  void release(Pointer& p, Component* under, bool allowClick);

  std::vector<Pointer> pointers_;
  // Working lists of process(), kept between frames so that a steady frame allocates nothing.
  std::vector<Ref<Canvas>> canvasRefs_;
  std::vector<Canvas*> liveCanvases_;
  // A click may load a scene at once; the unload asks to cancel while pointers are walked, so
  // the cancel waits for the walk to stop (the canvases may be gone by then).
  bool processing_ = false;
  bool cancelPending_ = false;
};

}  // namespace engine
