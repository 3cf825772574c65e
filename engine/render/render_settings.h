// RenderSettings: a scene's ambient light and fog. Put one on any object of the scene (the
// level builder and the demo do); the renderer uses the first active one, or dark defaults when
// a scene has none. Fog hides far corridors: exponential-squared by default, in metres.
#pragma once

#include "engine/core/component.h"
#include "engine/core/reflection.h"
#include "engine/math/color.h"

namespace engine {

enum class FogMode { Off, Linear, Exponential, ExponentialSquared };

template <>
struct EnumNames<FogMode> {
  static const std::vector<std::string>* names() {
    static const std::vector<std::string> n{"Off", "Linear", "Exponential", "ExponentialSquared"};
    return &n;
  }
};

class RenderSettings : public Component {
 public:
  Color ambientColor{0.16f, 0.17f, 0.19f, 1.0f};
  float ambientIntensity = 1.0f;
  FogMode fogMode = FogMode::ExponentialSquared;
  Color fogColor{0.05f, 0.055f, 0.06f, 1.0f};
  float fogDensity = 0.04f;  // exponential modes, per metre
  float fogStart = 8.0f;     // linear mode
  float fogEnd = 40.0f;

  // The settings in force (first active one), or nullptr.
  static RenderSettings* active();

  void onEnable() override;
  void onDisable() override;
  static constexpr const char* kTypeName = "RenderSettings";
  static void reflect(TypeBuilder<RenderSettings>& t);
};

}  // namespace engine
