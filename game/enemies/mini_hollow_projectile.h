// MiniHollowProjectile: the ball a ranged enemy throws. It flies as a physics body; when it
// strikes an object it reacts by that object's tag and then removes itself:
//   "METAL"  — bursts into impactEffect (2 s) and hurts the player: damageAmount straight off
//              the player's health, then the player's own TakeDamage(damageAmount);
//   "Metal"  — wallEffect (4 s);  "Barrel" — barrelEffect (4 s);  "Boxes" — woodenEffect (4 s).
// Any other tag leaves it to physics (the tags "METAL" and "Metal" are distinct).
//
// playerManager is set per scene object; a projectile made from a template (which cannot point
// into the scene) uses the level's PlayerManager.Instance. Main thread only.
#pragma once

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/reflection.h"

namespace engine {
class GameObject;
}
class PlayerManager;

class MiniHollowProjectile : public engine::Behaviour {
 public:
  static constexpr float kPlayerHitEffectLifetime = 2.0f;  // seconds
  static constexpr float kSceneryEffectLifetime = 4.0f;    // seconds

  engine::Ref<engine::GameObject> impactEffect;
  engine::Ref<engine::GameObject> wallEffect;
  engine::Ref<engine::GameObject> woodenEffect;
  engine::Ref<engine::GameObject> barrelEffect;
  int damageAmount = 1;
  engine::Ref<PlayerManager> playerManager;

  void onCollisionEnter(const engine::Collision& collision) override;

  static void reflect(engine::TypeBuilder<MiniHollowProjectile>& t);

 private:
  void hurtPlayer();
  void burst(const engine::Ref<engine::GameObject>& effect, float lifetime);
};
