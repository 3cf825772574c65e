/*
 * Each late update closes a share of the gap to the wanted view: at speed 10, a 0.02 s frame
 * covers a fifth, and the clamp prevents overshooting.
 */
#include "game/player/aim_fov_follow.h"

#include "engine/core/time.h"
#include "engine/math/mathf.h"
#include "engine/render/camera.h"
#include "game/player/camera_aim_script.h"

void AimFovFollow::lateUpdate() {
  engine::Camera* cam = getComponent<engine::Camera>();
  if (!cam) return;
  cam->fieldOfView +=
      (aim->currentFOV - cam->fieldOfView) * engine::Mathf::clamp01(smoothSpeed * engine::Time::deltaTime());
}

void AimFovFollow::reflect(engine::TypeBuilder<AimFovFollow>& t) {
  t.field("aim", &AimFovFollow::aim);
  t.field("smoothSpeed", &AimFovFollow::smoothSpeed);
}
