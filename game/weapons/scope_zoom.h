// ScopeZoom: what the player sees through the sniper rifle's scope. While the sniper rifle is in
// hand with its scope raised, the camera narrows to `zoomedFieldOfView` and `overlay` (a HUD
// panel, optional) is shown; lowering the scope or switching guns restores both.
#pragma once

#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace engine {
class Camera;
}

class ScopeZoom : public engine::Behaviour {
 public:
  engine::Ref<engine::Camera> playerCamera;
  engine::Ref<engine::GameObject> overlay;
  float zoomedFieldOfView = 22.0f;

  void lateUpdate() override;
  static constexpr const char* kTypeName = "ScopeZoom";
  static void reflect(engine::TypeBuilder<ScopeZoom>& t);

 private:
  bool zoomed_ = false;
  float normalFieldOfView_ = 60.0f;
};
