#include "game/weapons/explosion_flash.h"

#include "engine/core/engine.h"
#include "engine/core/time.h"
#include "engine/render/light.h"

#include <algorithm>

using namespace engine;

void ExplosionFlash::start() {
  if (Light* light = flash.get()) peak_ = light->intensity;
  destroy(&gameObject(), lifetime);
}

void ExplosionFlash::update() {
  age_ += Time::deltaTime();
  Light* light = flash.get();
  if (!light) return;  // an effect without a light only smokes
  // A quick flash: brightness falls with the square of the time left, so it reads as a burst.
  const float left = flashTime > 0.0f ? std::clamp(1.0f - age_ / flashTime, 0.0f, 1.0f) : 0.0f;
  light->intensity = peak_ * left * left;
  if (left <= 0.0f && light->enabled()) light->setEnabled(false);
}

void ExplosionFlash::reflect(TypeBuilder<ExplosionFlash>& t) {
  t.field("flash", &ExplosionFlash::flash);
  t.field("flashTime", &ExplosionFlash::flashTime);
  t.field("lifetime", &ExplosionFlash::lifetime);
}
