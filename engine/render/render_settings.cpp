/*
 * Enters the component in the render registry while it is enabled, and looks up the one in force
 * there. When several are enabled the first in the registry's list wins; an empty list yields
 * nullptr, which the caller must handle.
 */
#include "engine/render/render_settings.h"

#include "engine/render/render_registry.h"

namespace engine {

RenderSettings* RenderSettings::active() {
  auto& s = RenderRegistry::instance().settings();
  return s.empty() ? nullptr : s.front();
}

void RenderSettings::onEnable() { RenderRegistry::instance().add(this); }
void RenderSettings::onDisable() { RenderRegistry::instance().remove(this); }

void RenderSettings::reflect(TypeBuilder<RenderSettings>& t) {
  t.field("ambientColor", &RenderSettings::ambientColor);
  t.field("ambientIntensity", &RenderSettings::ambientIntensity);
  t.field("fogMode", &RenderSettings::fogMode);
  t.field("fogColor", &RenderSettings::fogColor);
  t.field("fogDensity", &RenderSettings::fogDensity);
  t.field("fogStart", &RenderSettings::fogStart);
  t.field("fogEnd", &RenderSettings::fogEnd);
}

}  // namespace engine
