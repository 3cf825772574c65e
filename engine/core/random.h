// Random: the game's one seedable generator (PCG32), so a run with --seed K is reproducible.
// Its state belongs to the current engine (seed it after the engine is made).
// range(int a, int b) excludes b (60..150 gives 60..149; equal bounds give a; b < a gives
// values in (b, a]); range(float a, float b) includes both ends.
#pragma once

#include "engine/math/quaternion.h"
#include "engine/math/vector2.h"
#include "engine/math/vector3.h"

#include <cstdint>

namespace engine {

class Random {
 public:
  static void seed(uint64_t seed);
  static uint32_t nextU32();
  static int range(int minInclusive, int maxExclusive);
  static float range(float minInclusive, float maxInclusive);
  static float value();  // 0..1 inclusive
  static Vector2 insideUnitCircle();
  static Vector3 insideUnitSphere();
  static Vector3 onUnitSphere();
  static Quaternion rotation();
};

}  // namespace engine
