// DamageDirectionMarker: shows where each hit on the player came from. For every hit one of its
// child images (an arrow that points outward, red) appears near the edge of the screen on the
// side of the attacker, turned to point at it, and fades out. The arrow's position and turn carry
// the direction, so the marker reads without its colour.
//
// PlayerManager calls showHitFrom() with the attacker's position when the damage call carries
// one; when it does not, showHit() takes the nearest enemy (tag "Enemy") as the source, and shows
// nothing when there is none. The direction is measured in the ground plane against `view` (the
// player's camera; the marker's own object when unset). Main thread only.
#pragma once

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/reflection.h"
#include "engine/math/vector3.h"

#include <vector>

namespace engine {
class Transform;
}  // namespace engine

class DamageDirectionMarker : public engine::Behaviour {
 public:
  static constexpr float kNearestEnemyRange = 40.0f;  // metres; beyond it a hit shows no source

  engine::Ref<engine::Transform> view;
  float showTime = 1.2f;  // seconds a marker stays, fading over its last half
  // Half extents of the ellipse the markers sit on, canvas units from the screen centre.
  float radiusX = 760.0f;
  float radiusY = 400.0f;

  void start() override;
  void update() override;

  void showHitFrom(const engine::Vector3& attacker);
  // A hit that names no attacker: the nearest enemy is taken as its source.
  void showHit();
  // Angle of `attacker` from the view's forward in the ground plane, degrees, clockwise seen
  // from above (0 ahead, 90 to the right, 180 behind); NaN when it stands on the view's axis.
  float bearingTo(const engine::Vector3& attacker) const;
  // How many markers show now.
  int showing() const;

  static constexpr const char* kTypeName = "DamageDirectionMarker";
  static void reflect(engine::TypeBuilder<DamageDirectionMarker>& t);

 private:
  struct Slot {
    engine::GameObject* object = nullptr;
    float age = -1.0f;  // below 0: free
  };
  const engine::Transform& viewTransform() const;
  std::vector<Slot> slots_;
};
