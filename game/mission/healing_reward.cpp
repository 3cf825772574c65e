/*
 * Heals the player on touch, or expires after a delay requested once, on the first update.
 */
#include "game/mission/healing_reward.h"

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/physics/collider.h"
#include "game/mission/hostage_detect.h"
#include "game/player/player_manager.h"

void Healing_Reward::update() {
  if (expiryRequested_) return;
  expiryRequested_ = true;
  engine::destroy(&gameObject(), kLifetime);
}

void Healing_Reward::onTriggerEnter(engine::Collider& other) {
  if (!other.compareTag("Player")) return;
  // Assigned, not added: 30 becomes 100, and so does 90.
  PlayerManager::Instance->currentPlayerHealth = kHealingValue;
  // Runs on HostageDetect because this object is destroyed next, and the message has to outlast
  // it.
  HostageDetect::Instance->startRoutine(HostageDetect::Instance->Healing_Rewarded());
  engine::destroy(&gameObject());
}

void Healing_Reward::reflect(engine::TypeBuilder<Healing_Reward>&) {}
