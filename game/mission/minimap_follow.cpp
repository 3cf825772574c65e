#include "game/mission/minimap_follow.h"

#include "engine/core/transform.h"
#include "engine/math/quaternion.h"

void MinimapFollow::lateUpdate() {
  engine::Transform* t = target.get();
  if (!t) return;
  engine::Vector3 p = t->position();
  transform().setPosition(engine::Vector3(p.x, height, p.z));
  // Yaw first, then pitch down 90 degrees: the camera's up is the player's forward.
  transform().setRotation(engine::Quaternion::euler(90.0f, t->eulerAngles().y, 0.0f));
}

void MinimapFollow::reflect(engine::TypeBuilder<MinimapFollow>& t) {
  t.field("target", &MinimapFollow::target).field("height", &MinimapFollow::height);
}
