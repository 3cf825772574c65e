// LayoutEditor: the screen where a phone player drags the on-screen controls to new places.
// It sits on a full-screen object of a canvas and draws a stand-in for every control of a
// TouchLayout (a translucent tile with the control's label), the banner slot at the top centre
// (where no control may go) and, while snapping is on, the grid.
//
// A finger (or the mouse in --mobile) on a tile selects it and drags it; with snapping the tile
// jumps from grid point to grid point. A place that would cover the banner, another control or
// leave the screen is refused: the tile follows the finger with a red outline and, when let go
// there, returns to its last good place (the outline stays red a moment). The selected tile is
// outlined in yellow; the options panel's sliders call SetSelectedSize (0.6..1.6 of the default
// size) and SetSelectedOpacity (0.2..1), its buttons ResetLayout, SaveLayout and SetSnap.
//
// The layout is read from `layoutFile` (under the assets folder) and the preference store when
// the editor wakes; SaveLayout writes it back, one key per control (touch_layout.h). The game
// places the real controls from the store at every level start. Main thread only.
#pragma once

#include "engine/core/ref.h"
#include "engine/math/color.h"
#include "engine/ui/graphic.h"
#include "engine/ui/pointer_handler.h"
#include "engine/ui/touch_layout.h"

#include <optional>
#include <string>
#include <vector>

namespace engine {

class Text;

class LayoutEditor : public Graphic, public PointerHandler {
 public:
  LayoutEditor() { color = {0.02f, 0.03f, 0.04f, 0.55f}; }

  std::string layoutFile = "config/touch_layout.json";
  bool snapToGrid = true;
  Color tileColor{0.85f, 0.9f, 1.0f, 0.45f};
  Color outlineColor{1.0f, 1.0f, 1.0f, 0.9f};
  Color selectedColor{1.0f, 0.85f, 0.2f, 1.0f};
  Color refusedColor{1.0f, 0.15f, 0.1f, 1.0f};
  Color bannerColor{0.7f, 0.1f, 0.1f, 0.35f};
  float outlineWidth = 5.0f;    // canvas units
  float refusedSeconds = 0.6f;  // how long a refused drop stays outlined in red
  int labelFontSize = 26;

  static constexpr const char* kTypeName = "LayoutEditor";
  static void reflect(TypeBuilder<LayoutEditor>& t);
  void awake() override;

  // Uses `layout` instead of the file (tests and tools); labels are made again.
  void setLayout(TouchLayout layout);
  const TouchLayout& layout() const { return layout_; }
  bool hasLayout() const { return loaded_; }
  int selected() const { return selected_; }
  bool dragging() const { return dragIndex_ >= 0; }
  // Where the dragged tile is drawn now (canvas units), and whether that place is refused.
  bool dragRefused() const { return dragRefused_; }
  // The result of the last move, resize or drop.
  const LayoutCheck& lastCheck() const { return lastCheck_; }
  // The canvas size the editor works in (its own rect at the last layout).
  Vector2 canvasSize() const;

  // Named operations for the panel's controls.
  void SetSelectedSize(float scale);
  void SetSelectedOpacity(float opacity);
  void SetSnap(bool on) { snapToGrid = on; }
  void ResetLayout();
  void SaveLayout();
  void Select(int index);

  bool acceptsPointer() const override { return isActiveAndEnabled() && loaded_; }
  bool wantsImmediateDrag() const override { return true; }
  void onPointerDown(const PointerEvent& e) override;
  void onDrag(const PointerEvent& e) override;
  void onPointerUp(const PointerEvent& e) override;

  void populate(UiDrawList& list, const UiPlacement& p) override;

 private:
  Vector2 toCanvas(Vector2 screen) const;
  int tileAt(Vector2 canvasPoint) const;
  void refuse(const LayoutCheck& c);
  void makeLabels();
  void placeLabels();
  Rect drawnRect(int index) const;
  double now() const;

  TouchLayout layout_;
  bool loaded_ = false;
  int selected_ = -1;
  int dragIndex_ = -1;
  std::optional<int> pointerId_;
  Vector2 grabOffset_;  // tile centre minus the finger, canvas units
  Vector2 dragCentre_;  // where the dragged tile is drawn
  bool dragRefused_ = false;
  int refusedIndex_ = -1;
  double refusedUntil_ = -1.0;
  LayoutCheck lastCheck_;
  std::vector<Ref<Text>> labels_;
};

}  // namespace engine
