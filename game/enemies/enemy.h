// Enemy: the thrower of the ranged attacker. Its Shoot() — called by the "Shoot" event of its
// attack clip (anim/humanoid/ranged_attack.clip.json), never by code — creates a copy of the
// projectile template at projectilePoint, gives its body an impulse of 30 along the enemy's
// forward and 7 along its up, and only then turns the enemy to look at the object tagged
// "Player" (pitch included), so each ball leaves along the facing the enemy had before the shot.
// Main thread only.
#pragma once

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/reflection.h"

namespace engine {
class GameObject;
}

class Enemy : public engine::Behaviour {
 public:
  static constexpr float kForwardImpulse = 30.0f;
  static constexpr float kUpImpulse = 7.0f;

  engine::Ref<engine::GameObject> projectile;  // must carry a Rigidbody
  engine::Ref<engine::Transform> player;       // found at each shot
  engine::Ref<engine::Transform> projectilePoint;

  void Shoot();

  static constexpr const char* kTypeName = "Enemy";
  static void reflect(engine::TypeBuilder<Enemy>& t);
};
