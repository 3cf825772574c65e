// HealthBar: the on-screen health bar of the HUD. It only forwards numbers to its slider:
// PlayerManager sets the maximum once before its first frame (SetMaxHealth) and the current
// health every frame (SetHealth). The slider clamps the value to its range, so health below 0
// shows an empty bar. Main thread only.
#pragma once

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/reflection.h"

namespace engine {
class Slider;
}

class HealthBar : public engine::Behaviour {
 public:
  engine::Ref<engine::Slider> slider;  // designer: the bar shown on the HUD

  // Slider maximum = health and value = health (a full bar).
  void SetMaxHealth(int health);
  // Slider value = health.
  void SetHealth(float health);

  static constexpr const char* kTypeName = "HealthBar";
  static void reflect(engine::TypeBuilder<HealthBar>& t);
};
