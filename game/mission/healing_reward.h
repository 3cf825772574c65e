// Healing_Reward: a healing pickup. Walking into its trigger sphere sets the player's health to
// 100, shows "hostage.healing" on the HUD for 6 s and removes the pickup; only the player takes
// it. An untaken pickup goes 13 s of game time after its first frame.
#pragma once

#include "engine/core/component.h"
#include "engine/core/reflection.h"

class Healing_Reward : public engine::Behaviour {
 public:
  static constexpr float kLifetime = 13.0f;       // seconds from the first frame
  static constexpr float kHealingValue = 100.0f;  // the health after the pickup, whatever the maximum

  void update() override;
  void onTriggerEnter(engine::Collider& other) override;

  static constexpr const char* kTypeName = "Healing_Reward";
  static void reflect(engine::TypeBuilder<Healing_Reward>& t);

 private:
  bool expiryRequested_ = false;
};
