// MinimapFollow: keeps the minimap's overhead camera over the player. Every late frame (after
// the player has moved) it puts its object at the target's x and z, at its own fixed height,
// and turns it to look straight down with the target's heading at the top, so the minimap
// turns with the player and the player's arrow always points up.
#pragma once

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/reflection.h"

namespace engine {
class Transform;
}

class MinimapFollow : public engine::Behaviour {
 public:
  engine::Ref<engine::Transform> target;  // the player
  float height = 3.85f;                   // world height of the camera: just under the ceiling

  void lateUpdate() override;

  static constexpr const char* kTypeName = "MinimapFollow";
  static void reflect(engine::TypeBuilder<MinimapFollow>& t);
};
