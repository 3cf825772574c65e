// EnemyAI: a self-contained patrol-chase-attack enemy. Every frame it tests two spheres around
// itself against the player's layers (walls do not block them) and decides afresh:
//
//   in sight | in attack range | this frame
//   no       | no              | patrol: walk to a random ground point near itself
//   yes      | no              | chase: run to the player's current position
//   yes      | yes             | attack: stand, turn (yaw only) to the player, launch a
//            |                 | projectile every timeBetweenAttacks seconds (impulse 62 from
//            |                 | its launch point toward the player's chest)
//   no       | yes             | nothing (the agent keeps its last destination)
//
// It carries its own integer health: a hit that leaves health above 0 plays "Damage"; one that
// does not plays "Death" and removes the enemy 4 s later, while it keeps deciding until then.
// The patrol, chase and attack bools of its animator are only ever set true; the controller's
// transitions decide what plays.
//
// Projectiles come from a pool of copies of `projectile` (engine/core/object_pool.h) that each
// enemy tops up in awake(), so a fight does not allocate a shot per throw.
//
// Lifecycle: at creation it takes the NavMeshAgent on its object and the transform of the
// scene object named "Enemy Detector" as the player. Driven by update(); attacks unlock through
// a scheduled ResetAttack. Main thread only.
#pragma once

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/reflection.h"
#include "engine/math/vector3.h"

#include <cstddef>

namespace engine {
class Animator;
class GameObject;
class NavMeshAgent;
class Transform;
}  // namespace engine

class EnemyAI : public engine::Behaviour {
 public:
  static constexpr const char* kPlayerObjectName = "Enemy Detector";
  static constexpr float kProjectileImpulse = 62.0f;  // toward the player's chest
  static constexpr float kChestHeight = 0.3f;         // metres above the player object's origin
  static constexpr float kWalkPointReached = 1.0f;    // metres, straight line
  static constexpr float kGroundProbe = 2.0f;         // metres below a patrol point
  static constexpr float kRemovalDelay = 4.0f;        // seconds after the fatal hit
  // Shots (and bursts of each kind) each enemy adds to the shared pools at level start: a ball
  // lives up to about 6 s (its trail's stop action) and one is thrown every 1.5 s or more.
  static constexpr size_t kPooledShots = 4;

  engine::Ref<engine::NavMeshAgent> agent;
  engine::Ref<engine::Transform> player;
  int whatIsGround = 0;                        // layer mask of walkable ground for patrol points
  int whatIsPlayer = 0;                        // layer mask the sight and attack spheres detect
  engine::Ref<engine::GameObject> projectile;  // must carry a Rigidbody
  int enemyHP = 100;
  engine::Ref<engine::Transform> projectilePoint;
  engine::Ref<engine::Animator> EnemyAi;
  engine::Vector3 walkPoint{};
  float walkPointRange = 0.0f;  // half-width of the square patrol points are drawn in, metres
  bool walkPointSet = false;
  float timeBetweenAttacks = 1.0f;  // seconds
  bool alreadyAttacked = false;
  float sightRange = 0.0f;   // metres
  float attackRange = 0.0f;  // metres
  bool playerInsightRange = false;
  bool playerInattackRange = false;

  void TakeDamage(int damageAmount);
  // Removes the enemy's object at once (for an animation event).
  void DestroyEnemy();
  // Unlocks the next attack; scheduled timeBetweenAttacks after each launch.
  void ResetAttack() { alreadyAttacked = false; }

  void Patroling();
  void ChasePlayer();
  void AttackPlayer();
  // Draws a patrol point in the square around the enemy; it counts only with ground within
  // 2 m below it (the point is kept either way).
  void SearchWalkPoint();

  void awake() override;
  void update() override;

  static constexpr const char* kTypeName = "EnemyAI";
  static void reflect(engine::TypeBuilder<EnemyAI>& t);

 private:
  // Unit vector from the launch point to the player's chest (the enemy's forward without a player).
  engine::Vector3 launchDirection(const engine::Vector3& origin) const;
  void setDestination(const engine::Vector3& target);
  void setAnimatorBool(const char* parameter);
  void setAnimatorTrigger(const char* parameter);
};
