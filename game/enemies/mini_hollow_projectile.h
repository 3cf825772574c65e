// MiniHollowProjectile: the ball a ranged enemy throws. It flies as a physics body; when it
// strikes an object it reacts by that object's tag and then removes itself:
//   "METAL"  — bursts into impactEffect (2 s) and hurts the player: damageAmount straight off
//              the player's health, then the player's own TakeDamage(damageAmount);
//   "Metal"  — wallEffect (4 s);  "Barrel" — barrelEffect (4 s);  "Boxes" — woodenEffect (4 s).
// Any other tag leaves it to physics (the tags "METAL" and "Metal" are distinct).
//
// A ball that comes into being already inside the player's body (an enemy at arm's length has
// its launch point inside or past the player) gets no contact to begin with, so its first frame
// checks for that overlap and counts it as striking the player. A ball falls under gravity like
// any body; once it has settled (slower than restSpeed) for restTime it shrinks away over fadeTime and is
// removed, so missed balls do not pile up in the corridors.
//
// The ball and its bursts come from object pools (engine/core/object_pool.h): removing one
// parks it for the next shot, and start() begins each flight afresh.
//
// playerManager is set per scene object; a projectile made from a template (which cannot point
// into the scene) uses the level's PlayerManager.Instance. Main thread only.
#pragma once

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/reflection.h"
#include "engine/math/vector3.h"

#include <cstddef>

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
  float restSpeed = 2.0f;  // m/s: slower than this counts as settled (a slow roll included)
  float restTime = 0.75f;  // seconds still before it starts to shrink
  float fadeTime = 0.6f;   // seconds from full size to nothing

  void start() override;
  void update() override;
  void onCollisionEnter(const engine::Collision& collision) override;
  // Fills the pools of this ball's bursts with `count` more copies each (called on the template
  // by the enemy that throws it, at level start).
  void prewarmEffects(size_t count) const;

  static constexpr const char* kTypeName = "MiniHollowProjectile";
  static void reflect(engine::TypeBuilder<MiniHollowProjectile>& t);

 private:
  // What striking `struck` does; false when its tag is not one the ball reacts to.
  bool strike(const engine::GameObject& struck);
  void hurtPlayer();
  void burst(const engine::Ref<engine::GameObject>& effect, float lifetime);

  engine::Vector3 fullScale_{1, 1, 1};
  engine::Vector3 launchedFrom_{};  // where the ball started: the damage marker points there
  float stillFor_ = 0.0f;
  float fading_ = -1.0f;  // seconds into the fade; negative while not fading
};
