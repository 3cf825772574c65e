// RectTransform: where a user-interface element sits inside its parent's rectangle — anchors
// (a point or a stretch of the parent's rect, 0..1), a pivot (0..1 of its own rect), the
// anchored position (offset of the pivot from the anchor point, canvas units) and the size
// delta (size added to the anchor stretch). Units are canvas units: pixels of the canvas's
// reference resolution, y up.
//
// It is a component next to the object's Transform, not a replacement: the Transform keeps
// the hierarchy (parent, children, sibling order = draw order), its local rotation about Z
// turns the element (counter-clockwise for positive angles, as seen on screen) and its local
// scale x/y scales it; the Transform's local position is not used by UI objects. An object
// without a RectTransform under a canvas takes its parent's rectangle.
//
// The rectangle is computed from the current anchors up the parent chain whenever it is asked
// for (rect(), screenCorners()), so game code may read it right after changing a parent. The
// canvas also stores each element's placement during its layout pass (placement()).
#pragma once

#include "engine/core/component.h"
#include "engine/core/reflection.h"
#include "engine/ui/ui_geometry.h"

namespace engine {

class Canvas;

// Where an element ends up: its rect in its own local space (origin at the pivot) and the
// map from that space to screen pixels (origin bottom-left).
struct UiPlacement {
  Rect rect;
  UiMatrix toScreen;
  // Screen pixels per local unit (the canvas scale times any element scale).
  float pixelsPerUnit() const;
};

class RectTransform : public Component {
 public:
  Vector2 anchorMin{0.5f, 0.5f};
  Vector2 anchorMax{0.5f, 0.5f};
  Vector2 pivot{0.5f, 0.5f};
  Vector2 anchoredPosition{0.0f, 0.0f};
  Vector2 sizeDelta{100.0f, 100.0f};

  static constexpr const char* kTypeName = "RectTransform";
  static void reflect(TypeBuilder<RectTransform>& t);

  // Local rectangle (origin at the pivot), canvas units, for the current screen size.
  Rect rect() const;
  Vector2 size() const { return rect().size(); }
  // Turn about the screen axis in degrees (the Transform's local Z rotation).
  float rotation() const;
  void setRotation(float degrees);

  UiPlacement placementNow() const;
  // Corners in screen pixels: lower-left, lower-right, upper-right, upper-left.
  void screenCorners(Vector2 out[4]) const;
  Rect screenBounds() const;
  bool containsScreenPoint(Vector2 pixel) const;
  // Screen pixel to this element's local space (origin at the pivot).
  Vector2 screenToLocal(Vector2 pixel) const;

  // Stretches to the parent's full rectangle (anchors 0..1, no offsets).
  void stretchToParent();
  // Sets anchors (both to `anchor`), pivot, position and size in one call.
  void place(Vector2 anchor, Vector2 position, Vector2 size, Vector2 pivotValue = {0.5f, 0.5f});

  // The placement stored by the last layout pass of the canvas.
  const UiPlacement& placement() const { return placement_; }

  // Places a child rect inside its parent's placement.
  static UiPlacement placeChild(const UiPlacement& parent, const RectTransform& child);
  // The placement of any object (with or without a RectTransform) on a screen of w×h pixels.
  static UiPlacement placementOf(const GameObject& go, int screenWidth, int screenHeight);

 private:
  friend class Canvas;
  UiPlacement placement_;
};

}  // namespace engine
