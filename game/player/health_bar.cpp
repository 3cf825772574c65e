/*
 * Passes health figures straight to the HUD slider and keeps no copy of them.
 */
#include "game/player/health_bar.h"

#include "engine/ui/slider.h"

void HealthBar::SetMaxHealth(int health) {
  // Maximum first: under an old maximum of 1, a value of 100 would be clamped to 1.
  slider->setMaxValue(static_cast<float>(health));
  slider->setValue(static_cast<float>(health));
}

void HealthBar::SetHealth(float health) { slider->setValue(health); }

void HealthBar::reflect(engine::TypeBuilder<HealthBar>& t) {
  t.field("slider", &HealthBar::slider);
  t.op("SetMaxHealth", &HealthBar::SetMaxHealth);
  t.op("SetHealth", &HealthBar::SetHealth);
}
