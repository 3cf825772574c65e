// EnemyAIScript: the melee enemy's animation-event handlers. Its controller's clips call them by
// name (anim/humanoid/skeleton_*.clip.json); nothing in code does:
//   Shoot()       — the swing: the attack sound, a turn to face the player, the idle timer reset;
//   Angry()       — the wind-up: the attack sound and the idle timer reset;
//   DestroyBody() — removes the enemy 15 s later;
//   RandomFT()    — a footstep, never the same clip twice in a row;
//   IdleRoar()    — a roar, the same way.
// Sounds overlap what the source already plays. A clip list of one clip plays that clip every
// time; an empty one plays nothing.
//
// Lifecycle: m_AudioSource and autoDespawn are taken from the same object before the first
// frame (autoDespawn may be absent). Main thread only.
#pragma once

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/reflection.h"

#include <memory>
#include <vector>

namespace engine {
class AudioClip;
class AudioSource;
class Transform;
}  // namespace engine

class EnemyAutoDespawn;

class EnemyAIScript : public engine::Behaviour {
 public:
  static constexpr float kBodyRemovalDelay = 15.0f;  // seconds

  engine::Ref<engine::Transform> player;  // found at each swing
  std::vector<std::shared_ptr<engine::AudioClip>> FootSteps_;
  std::vector<std::shared_ptr<engine::AudioClip>> Roar;
  std::shared_ptr<engine::AudioClip> Attack;
  engine::Ref<engine::AudioSource> m_AudioSource;
  engine::Ref<EnemyAutoDespawn> autoDespawn;

  void Shoot();
  void Angry();
  void DestroyBody();
  void RandomFT();
  void IdleRoar();

  void start() override;

  static constexpr const char* kTypeName = "EnemyAIScript";
  static void reflect(engine::TypeBuilder<EnemyAIScript>& t);

 private:
  void playAttack();
  void refreshIdleTimer();
  void playPicked(std::vector<std::shared_ptr<engine::AudioClip>>& clips);
};
