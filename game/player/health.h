// Health: a small hit-point counter for any object that should simply disappear when its hit
// points run out (a crate, a target). Every time the component is enabled it starts again from
// startHealth; TakeDamage subtracts and, at 0 or below, deactivates the object. It is not the
// player's health (that is PlayerManager). Main thread only.
#pragma once

#include "engine/core/component.h"
#include "engine/core/reflection.h"

class Health : public engine::Behaviour {
 public:
  int startHealth = 4;
  int currentHealth = 0;

  void onEnable() override;
  // Lowers currentHealth by damageAmount; at 0 or below the object is switched off.
  void TakeDamage(int damageAmount);

  static constexpr const char* kTypeName = "Health";
  static void reflect(engine::TypeBuilder<Health>& t);
};
