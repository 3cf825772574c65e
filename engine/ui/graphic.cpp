/*
 * Registers a graphic's designer fields and multiplies its colour, alpha included, by the control
 * tint.
 */
#include "engine/ui/graphic.h"

namespace engine {

void Graphic::reflect(TypeBuilder<Graphic>& t) {
  t.field("color", &Graphic::color);
  t.field("raycastTarget", &Graphic::raycastTarget);
}

Color Graphic::effectiveColor() const {
  return {color.r * tint_.r, color.g * tint_.g, color.b * tint_.b, color.a * tint_.a};
}

}  // namespace engine
