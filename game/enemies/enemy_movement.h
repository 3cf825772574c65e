// EnemyMovement: once the PlayerDetection on its object has announced the player, walks the
// enemy toward the announced target for good (the agent's destination is the target's current
// position every frame) and sets the animator's float "Speed" to the agent's speed in m/s.
// Before the announcement it does nothing; a later announcement only replaces the target.
//
// Lifecycle: at creation it takes the detection and the agent on its object and the first
// animator of its hierarchy, and subscribes to the announcement. Main thread only.
#pragma once

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/reflection.h"

namespace engine {
class Animator;
class NavMeshAgent;
}  // namespace engine

class PlayerDetection;

class EnemyMovement : public engine::Behaviour {
 public:
  engine::Ref<PlayerDetection> playerDetection;
  engine::Ref<engine::NavMeshAgent> navMeshAgent;
  engine::Ref<engine::Animator> animator;
  engine::Ref<engine::Transform> target;

  void PlayerDetection_OnPlayer(engine::Transform& newTarget) { target = &newTarget; }

  void awake() override;
  void onDestroy() override;
  void update() override;

  static constexpr const char* kTypeName = "EnemyMovement";
  static void reflect(engine::TypeBuilder<EnemyMovement>& t);

 private:
  int subscription_ = 0;
};
