/*
 * Flash() lights the lamp and stores its switch-off time in offAt_; update() turns it off once
 * that time is reached. A negative offAt_ means no flash is pending.
 */
#include "game/weapons/gun_flash.h"

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/render/light.h"

engine::Light* GunFlash::light() {
  if (engine::Light* l = flashLight.get()) return l;
  return getComponent<engine::Light>();
}

void GunFlash::start() {
  // A flash requested before start() keeps its light.
  if (engine::Light* l = light(); l && offAt_ < 0.0f) l->setEnabled(false);
}

void GunFlash::update() {
  if (offAt_ < 0.0f || engine::Time::time() < offAt_) return;
  offAt_ = -1.0f;
  if (engine::Light* l = light()) l->setEnabled(false);
}

void GunFlash::Flash() {
  // Another shot during a flash pushes the switch-off time back.
  offAt_ = engine::Time::time() + lightTime;
  if (engine::Light* l = light()) l->setEnabled(true);
}

void GunFlash::reflect(engine::TypeBuilder<GunFlash>& t) {
  t.field("flashLight", &GunFlash::flashLight);
  t.field("lightTime", &GunFlash::lightTime);
  t.op("Flash", &GunFlash::Flash);
}
