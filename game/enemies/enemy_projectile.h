// EnemyProjectile: the weapon of a melee enemy (a blade on its hand), a trigger volume that
// hurts the player on contact. Every separate entry of a collider tagged "Player" is one hit,
// with no cool-down: a blood burst at the weapon (removed 2 s later), damageAmount to the
// player, the player's hurt sound and a sword sound (never the same one twice in a row). Other
// colliders are ignored. damageAmount is drawn once, before the first frame, from damageMin to
// damageMax - 1 (5..9 by default) and stays for the weapon's life.
//
// playerManager is set per scene object; a weapon made from a template (which cannot point into
// the scene) uses the level's PlayerManager.Instance. Main thread only.
#pragma once

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/reflection.h"

#include <memory>
#include <vector>

namespace engine {
class AudioClip;
class AudioSource;
class GameObject;
}  // namespace engine

class PlayerManager;

class EnemyProjectile : public engine::Behaviour {
 public:
  static constexpr float kBloodLifetime = 2.0f;  // seconds

  engine::Ref<engine::GameObject> bloodImpactEffect;
  int damageMin = 5;   // inclusive
  int damageMax = 10;  // exclusive
  int damageAmount = 0;
  std::vector<std::shared_ptr<engine::AudioClip>> SwordAttack;
  engine::Ref<engine::AudioSource> m_AudioSource;
  engine::Ref<PlayerManager> playerManager;

  // Plays a hit sound (the no-repeat pick over SwordAttack).
  void swordAttack();

  void start() override;
  void onTriggerEnter(engine::Collider& other) override;

  static constexpr const char* kTypeName = "EnemyProjectile";
  static void reflect(engine::TypeBuilder<EnemyProjectile>& t);
};
