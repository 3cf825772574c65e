// EnemyShooting: once the PlayerDetection on its object has announced a target that carries a
// PlayerManager, hurts it by 5 at a fixed rate for good, wherever it goes (no range, no line of
// sight). The attack timer counts game time up to attackRefreshRate and restarts at 1 after each
// attack, so with the defaults the first attack comes 1.5 s after the announcement and the next
// ones every 0.5 s. Each attack sets the animator's "isAttacking" true; while there is no target
// it is set false every frame. A target without a PlayerManager keeps the one before.
//
// Lifecycle: the detection is taken from the same object at creation. Main thread only.
#pragma once

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/reflection.h"

namespace engine {
class Animator;
}

class PlayerDetection;
class PlayerManager;

class EnemyShooting : public engine::Behaviour {
 public:
  static constexpr int kDamage = 5;
  static constexpr float kTimerAfterAttack = 1.0f;  // seconds the timer restarts at

  engine::Ref<PlayerDetection> playerDetection;
  engine::Ref<PlayerManager> healthTarget;
  float attackRefreshRate = 1.5f;  // seconds
  float attackTimer = 0.0f;
  engine::Ref<engine::Animator> animator;

  void PlayerDetection_OnPlayer(engine::Transform& target);
  bool CanAttack() const { return attackRefreshRate <= attackTimer; }
  void Attack();

  void awake() override;
  void onDestroy() override;
  void update() override;

  static constexpr const char* kTypeName = "EnemyShooting";
  static void reflect(engine::TypeBuilder<EnemyShooting>& t);

 private:
  int subscription_ = 0;
};
