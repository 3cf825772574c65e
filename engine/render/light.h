// Light: a directional light (sun, cold fill), a point light (work lamp, muzzle flash) or a
// spot light. Colour is multiplied by intensity; point and spot lights fade to nothing at
// `range` metres; spotAngle is the full cone angle in degrees. Disabling the component switches
// the light off (a muzzle flash is a light enabled for a few frames). The renderer uses up to
// eight lights per draw, the brightest near it first.
#pragma once

#include "engine/core/component.h"
#include "engine/core/reflection.h"
#include "engine/math/color.h"

namespace engine {

enum class LightType { Directional, Point, Spot };

template <>
struct EnumNames<LightType> {
  static const std::vector<std::string>* names() {
    static const std::vector<std::string> n{"Directional", "Point", "Spot"};
    return &n;
  }
};

class Light : public Behaviour {
 public:
  LightType type = LightType::Point;
  Color color = Color::white();
  float intensity = 1.0f;
  float range = 10.0f;
  float spotAngle = 30.0f;
  // 0 steady; up to 1: the light wavers like a failing lamp (deterministic in game time).
  float flicker = 0.0f;

  // Intensity this frame, with flicker applied.
  float currentIntensity() const;

  void onEnable() override;
  void onDisable() override;
  static constexpr const char* kTypeName = "Light";
  static void reflect(TypeBuilder<Light>& t);
};

}  // namespace engine
