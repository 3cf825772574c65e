/*
 * After the frame's updates, projects a world point through the main camera and pins the label's
 * rect to the resulting screen position. When there is no camera, canvas or rect, or the point is
 * out of range, the graphics are disabled instead, while the component keeps running so that it
 * can show them again.
 */
#include "engine/ui/world_label.h"

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/platform/screen.h"
#include "engine/render/camera.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"

namespace engine {

void WorldLabel::reflect(TypeBuilder<WorldLabel>& t) {
  t.field("target", &WorldLabel::target)
      .field("offset", &WorldLabel::offset)
      .field("maxDistance", &WorldLabel::maxDistance);
}

void WorldLabel::show(bool visible) {
  if (visible == shown_) return;
  shown_ = visible;
  for (Graphic* g : gameObject().getComponents<Graphic>()) g->setEnabled(visible);
}

void WorldLabel::lateUpdate() {
  Camera* camera = Camera::main();
  if (!camera) {
    show(false);
    return;
  }
  const Vector3 p = camera->worldToScreenPoint(target ? target->position() + offset : offset);
  if (p.z <= 0.0f || p.z > maxDistance) {
    show(false);
    return;
  }
  Canvas* canvas = nullptr;
  // The nearest Canvas wins, starting with the label's own object and going up through its
  // parents.
  for (GameObject* go = &gameObject(); go && !canvas; go = go->parentObject())
    canvas = go->getComponent<Canvas>();
  auto* rect = gameObject().getComponent<RectTransform>();
  if (!canvas || !rect) {
    show(false);
    return;
  }
  const float scale = canvas->scaleFor(Screen::width(), Screen::height());
  // Canvas units from the bottom-left corner, as the screen point is.
  rect->anchorMin = {0.0f, 0.0f};
  rect->anchorMax = {0.0f, 0.0f};
  // Dividing by the canvas scale turns pixels into canvas units: at scale 2, pixel (960, 540)
  // becomes (480, 270).
  rect->anchoredPosition = {p.x / scale, p.y / scale};
  show(true);
}

}  // namespace engine
