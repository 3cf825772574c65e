/*
 * On awake, one randomly drawn shape is left active, the others are switched off, and the drawn
 * shape's Decal gets a random color.
 */
#include "game/weapons/paint_mark_style.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/render/decal.h"

using namespace engine;

void PaintMarkStyle::awake() {
  if (shapes.empty()) {
    Log::warning("PaintMarkStyle on '{}': no shapes are set; the mark stays as it is", gameObject().name());
    return;
  }
  // The draw is used as an index, so it relies on range() excluding its upper bound: three shapes
  // give 0, 1 or 2.
  const int pick = Random::range(0, static_cast<int>(shapes.size()));
  for (size_t i = 0; i < shapes.size(); ++i)
    if (GameObject* shape = shapes[i].get()) shape->setActive(static_cast<int>(i) == pick);
  if (colors.empty()) return;
  const Color tint = colors[static_cast<size_t>(Random::range(0, static_cast<int>(colors.size())))];
  if (GameObject* shape = shapes[static_cast<size_t>(pick)].get())
    if (Decal* decal = shape->getComponent<Decal>()) decal->color = tint;
}

void PaintMarkStyle::reflect(TypeBuilder<PaintMarkStyle>& t) {
  t.field("shapes", &PaintMarkStyle::shapes);
  t.field("colors", &PaintMarkStyle::colors);
}
