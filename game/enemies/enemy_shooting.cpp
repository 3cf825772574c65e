/*
 * Damages an announced target on a timer. The detection's callback fills healthTarget, update()
 * runs the timer only while that target exists, and Attack() applies the damage and restarts the
 * timer. The subscription made in awake() is given back in onDestroy().
 */
#include "game/enemies/enemy_shooting.h"

#include "engine/anim/animator.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "game/enemies/player_detection.h"
#include "game/player/player_manager.h"

void EnemyShooting::awake() {
  playerDetection = getComponent<PlayerDetection>();
  if (PlayerDetection* detection = playerDetection.get()) {
    engine::Ref<EnemyShooting> self(this);
    subscription_ = detection->subscribeOnPlayer([self](engine::Transform& t) {
      if (EnemyShooting* s = self.get()) s->PlayerDetection_OnPlayer(t);
    });
  }
}

void EnemyShooting::onDestroy() {
  if (PlayerDetection* detection = playerDetection.get()) detection->unsubscribeOnPlayer(subscription_);
}

void EnemyShooting::PlayerDetection_OnPlayer(engine::Transform& target) {
  if (PlayerManager* health = target.gameObject().getComponent<PlayerManager>()) healthTarget = health;
}

void EnemyShooting::update() {
  // Without a target the timer stands still and keeps its value, so time spent waiting does not
  // count towards the first attack.
  if (!healthTarget) {
    if (engine::Animator* a = animator.get()) a->setBool("isAttacking", false);
    return;
  }
  attackTimer += engine::Time::deltaTime();
  if (CanAttack()) Attack();
}

void EnemyShooting::Attack() {
  // Restarting at 1 leaves attackRefreshRate - 1 seconds to wait: 1.5 gives 0.5 s and 3 gives 2 s.
  // A rate of 1 or less attacks every frame. The reset also drops any time past the limit.
  attackTimer = kTimerAfterAttack;
  if (PlayerManager* health = healthTarget.get()) health->TakeDamageFrom(kDamage, transform().position());
  if (engine::Animator* a = animator.get()) a->setBool("isAttacking", true);
}

void EnemyShooting::reflect(engine::TypeBuilder<EnemyShooting>& t) {
  t.field("playerDetection", &EnemyShooting::playerDetection);
  t.field("healthTarget", &EnemyShooting::healthTarget);
  t.field("attackRefreshRate", &EnemyShooting::attackRefreshRate);
  t.field("attackTimer", &EnemyShooting::attackTimer);
  t.field("animator", &EnemyShooting::animator);
  t.op("Attack", &EnemyShooting::Attack);
}
