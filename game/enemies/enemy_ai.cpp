#include "game/enemies/enemy_ai.h"

#include "engine/anim/animator.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/object_pool.h"
#include "engine/core/random.h"
#include "engine/nav/nav_mesh_agent.h"
#include "engine/physics/physics.h"
#include "engine/physics/rigidbody.h"
#include "game/enemies/mini_hollow_projectile.h"

void EnemyAI::awake() {
  if (engine::GameObject* target = engine::findGameObject(kPlayerObjectName)) {
    player = &target->transform();
  } else if (!player) {
    engine::Log::warning("EnemyAI on '{}': no object named \"{}\" in the scene; it cannot chase or attack",
                         name(), kPlayerObjectName);
  }
  agent = getComponent<engine::NavMeshAgent>();
  // The shots of a fight come from a pool filled now, so throwing one allocates nothing.
  if (const engine::GameObject* tmpl = projectile.get()) {
    engine::prewarmPool(*tmpl, kPooledShots);
    if (const auto* ball = tmpl->getComponent<MiniHollowProjectile>()) ball->prewarmEffects(kPooledShots);
  }
}

void EnemyAI::update() {
  const engine::Vector3 position = transform().position();
  playerInsightRange = engine::Physics::checkSphere(position, sightRange, whatIsPlayer);
  playerInattackRange = engine::Physics::checkSphere(position, attackRange, whatIsPlayer);

  if (!playerInsightRange && !playerInattackRange) Patroling();
  if (playerInsightRange && !playerInattackRange) ChasePlayer();
  if (playerInsightRange && playerInattackRange) AttackPlayer();
}

void EnemyAI::Patroling() {
  if (!walkPointSet) SearchWalkPoint();
  if (walkPointSet) setDestination(walkPoint);
  setAnimatorBool("ispetrolling");
  if (engine::Vector3::distance(transform().position(), walkPoint) < kWalkPointReached) walkPointSet = false;
}

void EnemyAI::SearchWalkPoint() {
  const float dx = engine::Random::range(-walkPointRange, walkPointRange);
  const float dz = engine::Random::range(-walkPointRange, walkPointRange);
  const engine::Vector3 position = transform().position();
  walkPoint = {position.x + dx, position.y, position.z + dz};
  if (engine::Physics::raycast(walkPoint, -transform().up(), kGroundProbe, whatIsGround)) walkPointSet = true;
}

void EnemyAI::ChasePlayer() {
  setAnimatorBool("isRunning");
  // Sight only comes from the player's layers, so a player object is there whenever this runs
  // in a wired scene; without one the enemy simply stays on its course.
  if (engine::Transform* target = player.get()) setDestination(target->position());
}

void EnemyAI::AttackPlayer() {
  setDestination(transform().position());
  engine::Transform* target = player.get();
  if (target) {
    // Turn on the spot only: pitching the whole body at the player's centre tilted it far back
    // up close, and the old launch along that tilted forward sailed over the player's head.
    engine::Vector3 level = target->position();
    level.y = transform().position().y;
    if ((level - transform().position()).sqrMagnitude() > 1e-6f) transform().lookAt(level);
  }
  if (alreadyAttacked) return;

  setAnimatorBool("isAttacking");
  engine::GameObject* tmpl = projectile.get();
  engine::Transform* muzzle = projectilePoint.get();
  if (tmpl && muzzle) {
    const engine::Vector3 origin = muzzle->position();
    const engine::Quaternion noRotation = engine::Quaternion::identity();
    if (engine::GameObject* shot = engine::spawnPooled(*tmpl, origin, noRotation)) {
      if (auto* body = shot->getComponent<engine::Rigidbody>()) {
        body->addForce(launchDirection(origin) * kProjectileImpulse, engine::ForceMode::Impulse);
      } else {
        engine::Log::warning("EnemyAI on '{}': the projectile '{}' has no Rigidbody and is not launched",
                             name(), tmpl->name());
      }
    }
  } else {
    engine::Log::warning(
        "EnemyAI on '{}': projectile or projectilePoint is not set; the attack launches nothing", name());
  }
  alreadyAttacked = true;
  invoke(&EnemyAI::ResetAttack, timeBetweenAttacks);
}

engine::Vector3 EnemyAI::launchDirection(const engine::Vector3& origin) const {
  const engine::Transform* target = player.get();
  if (!target) return transform().forward();
  const engine::Vector3 chest = target->position() + engine::Vector3::up() * kChestHeight;
  const engine::Vector3 toChest = chest - origin;
  // A launch point at (or past) the chest has no direction to aim along; the ball then starts
  // inside the player and strikes on its first frame whatever way it flies.
  if (toChest.sqrMagnitude() < 1e-6f) return transform().forward();
  return toChest.normalized();
}

void EnemyAI::TakeDamage(int damageAmount) {
  enemyHP -= damageAmount;
  if (enemyHP > 0) {
    setAnimatorTrigger("Damage");
  } else {
    setAnimatorTrigger("Death");
    // Each further hit schedules another removal; the earliest one wins.
    engine::destroy(gameObject(), kRemovalDelay);
  }
}

void EnemyAI::DestroyEnemy() { engine::destroy(gameObject()); }

void EnemyAI::setDestination(const engine::Vector3& target) {
  if (engine::NavMeshAgent* a = agent.get(); a && a->isActiveAndEnabled()) a->setDestination(target);
}

void EnemyAI::setAnimatorBool(const char* parameter) {
  if (engine::Animator* animator = EnemyAi.get()) animator->setBool(parameter, true);
}

void EnemyAI::setAnimatorTrigger(const char* parameter) {
  if (engine::Animator* animator = EnemyAi.get()) animator->setTrigger(parameter);
}

void EnemyAI::reflect(engine::TypeBuilder<EnemyAI>& t) {
  t.field("agent", &EnemyAI::agent);
  t.field("player", &EnemyAI::player);
  t.field("whatIsGround", &EnemyAI::whatIsGround);
  t.field("whatIsPlayer", &EnemyAI::whatIsPlayer);
  t.field("projectile", &EnemyAI::projectile);
  t.field("enemyHP", &EnemyAI::enemyHP);
  t.field("projectilePoint", &EnemyAI::projectilePoint);
  t.field("EnemyAi", &EnemyAI::EnemyAi);
  t.field("walkPoint", &EnemyAI::walkPoint);
  t.field("walkPointRange", &EnemyAI::walkPointRange);
  t.field("walkPointSet", &EnemyAI::walkPointSet);
  t.field("timeBetweenAttacks", &EnemyAI::timeBetweenAttacks);
  t.field("alreadyAttacked", &EnemyAI::alreadyAttacked);
  t.field("sightRange", &EnemyAI::sightRange);
  t.field("attackRange", &EnemyAI::attackRange);
  t.field("playerInsightRange", &EnemyAI::playerInsightRange);
  t.field("playerInattackRange", &EnemyAI::playerInattackRange);
  t.op("TakeDamage", &EnemyAI::TakeDamage);
  t.op("DestroyEnemy", &EnemyAI::DestroyEnemy);
  t.op("ResetAttack", &EnemyAI::ResetAttack);
}
