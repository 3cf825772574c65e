#include "engine/render/light.h"

#include "engine/core/time.h"
#include "engine/render/render_registry.h"

#include <algorithm>
#include <cmath>

namespace engine {

float Light::currentIntensity() const {
  if (flicker <= 0.0f) return intensity;
  // A few incommensurate sines, phase-shifted per light, read as an irregular buzz.
  float t = static_cast<float>(Time::time()) + static_cast<float>(instanceId() % 97) * 0.37f;
  float n = 0.5f + 0.25f * std::sin(t * 13.0f) + 0.15f * std::sin(t * 31.0f + 1.3f) +
            0.1f * std::sin(t * 7.0f + 0.4f);
  return intensity * (1.0f - std::clamp(flicker, 0.0f, 1.0f) * std::clamp(n, 0.0f, 1.0f));
}

void Light::onEnable() { RenderRegistry::instance().add(this); }
void Light::onDisable() { RenderRegistry::instance().remove(this); }

void Light::reflect(TypeBuilder<Light>& t) {
  // "type" names the component in scene files, so the kind of light is "lightType" there.
  t.field("lightType", &Light::type);
  t.field("color", &Light::color);
  t.field("intensity", &Light::intensity);
  t.field("range", &Light::range);
  t.field("spotAngle", &Light::spotAngle);
  t.field("flicker", &Light::flicker);
}

}  // namespace engine
