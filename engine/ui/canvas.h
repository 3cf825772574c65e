// Canvas: the root of a user-interface hierarchy drawn over the 3D view. It scales its canvas
// units to the screen from a reference resolution (1920×1080 by default), blending between
// matching the width and matching the height, so a HUD laid out once fits every phone and
// window. Each frame the UI system asks it to lay out its elements (layout) and, when a window
// draws, to build one batched draw list (buildDrawList); elements draw in hierarchy order
// (parents before children, siblings in order), so later elements are on top.
//
// A canvas registers with the engine's UiSystem while enabled; canvases draw by sortOrder,
// then in the order they were enabled. A canvas inside another canvas is laid out as part of
// the outer one.
#pragma once

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/reflection.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_draw_list.h"

#include <vector>

namespace engine {

class Graphic;
class Dropdown;

enum class CanvasScaleMode { ConstantPixelSize, ScaleWithScreenSize };

template <>
struct EnumNames<CanvasScaleMode> {
  static const std::vector<std::string>* names();
};

class Canvas : public Component {
 public:
  CanvasScaleMode scaleMode = CanvasScaleMode::ScaleWithScreenSize;
  Vector2 referenceResolution{1920.0f, 1080.0f};
  // 0 matches the width, 1 the height; in between blends the two (in log space, so a screen
  // twice as wide and half as high as the reference keeps the scale at 1 with 0.5).
  float matchWidthOrHeight = 0.5f;
  float scaleFactor = 1.0f;  // ConstantPixelSize: pixels per canvas unit
  int sortOrder = 0;

  static constexpr const char* kTypeName = "Canvas";
  static void reflect(TypeBuilder<Canvas>& t);
  void onEnable() override;
  void onDisable() override;

  // Pixels per canvas unit on a screen of w×h pixels.
  float scaleFor(int screenWidth, int screenHeight) const;
  // The canvas's own rectangle: the whole screen in canvas units, origin bottom-left.
  UiPlacement rootPlacement(int screenWidth, int screenHeight) const;
  // Not nested in another canvas.
  bool isRoot() const;

  // Places every active element and collects the graphics in draw order.
  void layout(int screenWidth, int screenHeight);
  // Lays out, then fills `list` (cleared first) with every visible graphic.
  void buildDrawList(UiDrawList& list, int screenWidth, int screenHeight);

  // From the last layout: visible graphics in draw order, and dropdowns with an open list.
  const std::vector<Ref<Graphic>>& graphics() const { return graphics_; }
  const std::vector<Ref<Dropdown>>& openDropdowns() const { return openDropdowns_; }
  uint64_t enableOrder() const { return enableOrder_; }

 private:
  void walk(GameObject& go, const UiPlacement& parent, bool isRootObject);

  std::vector<Ref<Graphic>> graphics_;
  std::vector<Ref<Dropdown>> openDropdowns_;
  uint64_t enableOrder_ = 0;
  float scale_ = 1.0f;
};

}  // namespace engine
