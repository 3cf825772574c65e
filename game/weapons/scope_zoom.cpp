/*
 * Watches the sniper rifle's scope state each frame and changes the camera and overlay only when
 * that state flips.
 */
#include "game/weapons/scope_zoom.h"

#include "engine/core/engine.h"
#include "engine/core/reflection.h"
#include "engine/render/camera.h"
#include "game/weapons/sniper_gun_script.h"

void ScopeZoom::lateUpdate() {
  SniperGun_Script* sniper = SniperGun_Script::Instance.get().get();
  // isActiveAndEnabled ends the zoom when the gun is put away, even if isScoped is still true.
  bool scoped = sniper && sniper->isScoped && sniper->isActiveAndEnabled();
  engine::Camera* cam = playerCamera.get();
  if (scoped != zoomed_) {
    zoomed_ = scoped;
    if (cam) {
      if (scoped) {
        // Saved at each raise, before the overwrite, so lowering restores the view in use just
        // then.
        normalFieldOfView_ = cam->fieldOfView;
        cam->fieldOfView = zoomedFieldOfView;
      } else {
        cam->fieldOfView = normalFieldOfView_;
      }
    }
    if (engine::GameObject* o = overlay.get()) o->setActive(scoped);
  }
}

void ScopeZoom::reflect(engine::TypeBuilder<ScopeZoom>& t) {
  t.field("playerCamera", &ScopeZoom::playerCamera)
      .field("overlay", &ScopeZoom::overlay)
      .field("zoomedFieldOfView", &ScopeZoom::zoomedFieldOfView);
}
