// ExplosionFlash: the short life of a grenade's explosion effect. The fireball's light starts
// at full strength and dies away over flashTime seconds; the whole effect (its particles, light
// and sound) removes itself after lifetime seconds of game time, since the grenade that made it
// is already gone. Sits on the root of the explosion template. Main thread only.
#pragma once

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/reflection.h"

namespace engine {
class Light;
}

class ExplosionFlash : public engine::Behaviour {
 public:
  engine::Ref<engine::Light> flash;
  float flashTime = 0.6f;  // seconds for the light to fade out
  float lifetime = 5.0f;   // seconds until the effect removes itself

  void start() override;
  void update() override;

  static constexpr const char* kTypeName = "ExplosionFlash";
  static void reflect(engine::TypeBuilder<ExplosionFlash>& t);

 private:
  float age_ = 0.0f;
  float peak_ = 0.0f;
};
