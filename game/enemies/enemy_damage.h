// EnemyDamage: the health of a soldier enemy. Its Scifi_HitBox zones forward every weapon hit
// here as whole damage points; every hit resets the soldier's idle despawn timer, and a hit
// that does not kill plays the hurt animation (trigger "Damage" on SciFi_Animation). At 0 or
// less the soldier dies, once and for good: its behaviour and its turning stop, its spawner is
// told, it ragdolls, the player is paid kill points and a kill, its agent stops, a blood decal
// is laid 0.2 s later (only the ray from 0.5 m above, 10 m down) and the object is removed 15 s
// later (the death notifier's 4 s removal comes first when it sits on the same object).
//
// Called by Scifi_HitBox::ApplyDamage on the main thread.
#pragma once

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/reflection.h"

namespace engine {
class Animator;
class GameObject;
class NavMeshAgent;
}  // namespace engine

class SoliderEnemyAi;
class LooATPLayer;
class RagDollManager;
class InGameBUY;
class EnemyDeath_SpawnRefill;

class EnemyDamage : public engine::Behaviour {
 public:
  static constexpr float kDecalDelay = 0.2f;     // seconds after the death
  static constexpr float kDecalLifetime = 4.0f;  // seconds the blood stays
  static constexpr float kGroundLift = 0.5f;     // metres above the body the decal ray starts
  static constexpr float kGroundRay = 10.0f;     // metres down from there
  static constexpr float kBodyRemovalDelay = 15.0f;

  int enemyHP = 100;
  engine::Ref<engine::Animator> SciFi_Animation;
  engine::Ref<SoliderEnemyAi> AIScript;
  engine::Ref<LooATPLayer> Scifi_Look_player;
  engine::Ref<engine::NavMeshAgent> navMesh;
  engine::Ref<RagDollManager> dollManager;
  engine::Ref<InGameBUY> gameBuy;
  engine::Ref<EnemyDeath_SpawnRefill> enemyDeath_Spawn;
  engine::Ref<engine::GameObject> DecalObject;
  bool isDead = false;

  // Takes `damageAmount` points; a hit on a dead soldier does nothing at all, a hit on one
  // already at 0 or less only resets the idle timer. Health is not clamped.
  void TakeDamage(int damageAmount);
  // Lays the blood decal on the first surface within 10 m below a point 0.5 m above the body.
  void EnableDecal();

  static constexpr const char* kTypeName = "EnemyDamage";
  static void reflect(engine::TypeBuilder<EnemyDamage>& t);

 private:
  void Die();
};
