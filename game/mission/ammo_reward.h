// Ammo_Reward: an ammunition pickup. Walking into its trigger sphere adds half of the rounds
// missing from the reserve of the gun in hand (GetAmmo / 2, rounded down) to that gun's reserve
// (magazine_Size), shows "hostage.ammo" on the HUD for 6 s and removes the pickup; only the
// player takes it. The magazine itself is left to the gun's reload. An untaken pickup goes 20 s
// of game time after its first frame. Placed in levels or dropped where an enemy died.
#pragma once

#include "engine/core/component.h"
#include "engine/core/reflection.h"

class Ammo_Reward : public engine::Behaviour {
 public:
  static constexpr float kLifetime = 20.0f;  // seconds from the first frame

  void update() override;
  void onTriggerEnter(engine::Collider& other) override;

  static constexpr const char* kTypeName = "Ammo_Reward";
  static void reflect(engine::TypeBuilder<Ammo_Reward>& t);

 private:
  bool expiryRequested_ = false;
};
