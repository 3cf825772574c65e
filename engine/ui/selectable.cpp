/*
 * Counts the pointers over and pressing a control and turns the counts into a tint on its graphic.
 * The pointer handlers change a count and then call refreshTint, which picks one colour from the
 * current state.
 */
#include "engine/ui/selectable.h"

#include "engine/core/game_object.h"
#include "engine/ui/graphic.h"

#include <fmt/format.h>

namespace engine {

void Selectable::reflect(TypeBuilder<Selectable>& t) {
  t.field("interactable", &Selectable::interactable);
  t.field("targetGraphic", &Selectable::targetGraphic);
  t.field("normalColor", &Selectable::normalColor);
  t.field("highlightedColor", &Selectable::highlightedColor);
  t.field("pressedColor", &Selectable::pressedColor);
  t.field("disabledColor", &Selectable::disabledColor);
}

Graphic* Selectable::graphicForTint() const {
  if (Graphic* g = targetGraphic.get()) return g;
  return gameObject().getComponent<Graphic>();
}

std::string Selectable::describe() const { return fmt::format("{} '{}'", typeName(), name()); }

void Selectable::refreshTint() {
  Graphic* g = graphicForTint();
  if (!g) return;
  // The order is the priority: disabled beats pressed, and pressed beats hovered.
  if (!interactable)
    g->setTint(disabledColor);
  else if (pressed_ > 0)
    g->setTint(pressedColor);
  else if (hovered_ > 0)
    g->setTint(highlightedColor);
  else
    g->setTint(normalColor);
}

void Selectable::onEnable() { refreshTint(); }

void Selectable::onDisable() {
  // Pointers still on the control are forgotten here; their later exit or up does no harm, because
  // those handlers do not count below zero.
  pressed_ = hovered_ = 0;
  if (Graphic* g = graphicForTint()) g->setTint(normalColor);
}

void Selectable::onPointerEnter(const PointerEvent&) {
  ++hovered_;
  refreshTint();
}
void Selectable::onPointerExit(const PointerEvent&) {
  if (hovered_ > 0) --hovered_;
  refreshTint();
}
void Selectable::onPointerDown(const PointerEvent&) {
  // A count rather than a flag: with two pointers down, releasing one leaves the control pressed.
  ++pressed_;
  refreshTint();
}
void Selectable::onPointerUp(const PointerEvent&) {
  if (pressed_ > 0) --pressed_;
  refreshTint();
}

}  // namespace engine
