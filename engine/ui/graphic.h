// Graphic: the base of everything a canvas draws (Image, RawImage, Text, the joystick). It
// has a colour (with alpha) and `raycastTarget` (whether pointers hit it; a hit element takes
// the press away from the game even when nothing reacts to it). A disabled graphic or one on
// an inactive object is neither drawn nor hit. Controls tint their target graphic through
// setTint (a multiplier on top of the designer's colour, not saved in scenes).
#pragma once

#include "engine/core/component.h"
#include "engine/core/reflection.h"
#include "engine/math/color.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_draw_list.h"

namespace engine {

class Graphic : public Component {
 public:
  Color color = Color::white();
  bool raycastTarget = true;

  static constexpr const char* kTypeName = "Graphic";
  static void reflect(TypeBuilder<Graphic>& t);

  // Appends this graphic's triangles; `p` is where the canvas placed it this frame.
  virtual void populate(UiDrawList& list, const UiPlacement& p) {}
  // Whether a point in local space (origin at the pivot) hits this graphic.
  virtual bool hitTest(Vector2 local, const UiPlacement& p) const { return p.rect.contains(local); }

  // Designer colour times the control tint.
  Color effectiveColor() const;
  void setTint(const Color& tint) { tint_ = tint; }
  const Color& tint() const { return tint_; }

  // Where the last canvas layout placed this graphic.
  const UiPlacement& placement() const { return placement_; }
  void setPlacement(const UiPlacement& p) { placement_ = p; }

 private:
  Color tint_ = Color::white();
  UiPlacement placement_;
};

}  // namespace engine
