// EnemiesHealth: the health of a melee enemy. Its Hitbox zones forward every weapon hit here as
// whole damage points; every hit also resets the enemy's idle despawn timer. When the health
// reaches 0 or less the enemy dies, once and for good: the body goes limp as a ragdoll, its
// spawner is told, the player is paid kill points and a kill, its navigation agent stops, and
// 0.2 s later a blood decal is laid on the ground under it (the decal lives 4 s; the death
// notifier removes the body 4 s after the death). From then on no hit changes anything.
//
// Lifecycle: dollManager is taken from the same object before the first frame. Called by
// Hitbox::ApplyDamage on the main thread.
#pragma once

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/reflection.h"

namespace engine {
class GameObject;
class NavMeshAgent;
struct RaycastHit;
}  // namespace engine

class InGameBUY;
class RagDollManager;
class EnemyDeath_SpawnRefill;

class EnemiesHealth : public engine::Behaviour {
 public:
  static constexpr float kDecalDelay = 0.2f;     // seconds after the death
  static constexpr float kDecalLifetime = 4.0f;  // seconds the blood stays
  static constexpr float kNearGroundRay = 2.0f;  // metres, straight down from the body
  static constexpr float kFarGroundLift = 0.5f;  // metres above the body for the second ray
  static constexpr float kFarGroundRay = 10.0f;  // metres down from there

  engine::Ref<InGameBUY> gameBuy;
  engine::Ref<engine::NavMeshAgent> navMesh;
  int enemyHP = 100;
  engine::Ref<RagDollManager> dollManager;
  engine::Ref<EnemyDeath_SpawnRefill> enemyDeath_Spawn;
  engine::Ref<engine::GameObject> DecalObject;
  bool isDead = false;

  // Takes `damageAmount` points (0 and negatives are passed through unchanged); a hit on a dead
  // enemy does nothing at all, a hit on one already at 0 or less only resets the idle timer.
  // Health is not clamped.
  void TakeDamage(int damageAmount);
  // Lays the blood decal under the body: on the ground within 2 m below, else on the first
  // surface within 10 m below a point 0.5 m above the body; nothing when neither is there.
  void EnableDecal();
  // A copy of DecalObject at the hit point (1 cm off the surface), turned onto the surface
  // with a random spin, parented to what was hit and removed `destroyTime` seconds later.
  void SpawnDecal(const engine::RaycastHit& hit, float destroyTime);

  void start() override;

  static constexpr const char* kTypeName = "EnemiesHealth";
  static void reflect(engine::TypeBuilder<EnemiesHealth>& t);

 private:
  void Die();
};

// The death sequence's calls to the level's kill-points shop: the designer's reference, or the
// level's one InGameBUY when the enemy was spawned from a template that cannot point into the
// scene. Pays one kill (points, then the counter); warns when the level has no shop.
void payKillReward(const engine::Ref<InGameBUY>& gameBuy, const engine::GameObject& enemy);
