// Time: the frame clock game code reads (the engine writes it at step 2 of every frame).
// deltaTime is the unscaled frame time (clamped to 1/3 s) times timeScale; inside fixedUpdate
// and physics callbacks it is the fixed step. At timeScale 0 no fixed steps run and game time
// stands still, while per-frame calls go on.
#pragma once

#include <cstdint>

namespace engine {

struct TimeState {
  double time = 0.0;          // scaled game time since start
  double unscaledTime = 0.0;  // real time since start
  double fixedTime = 0.0;
  float deltaTime = 0.0f;
  float unscaledDeltaTime = 0.0f;
  float fixedDeltaTime = 0.02f;
  float timeScale = 1.0f;
  float maximumDeltaTime = 1.0f / 3.0f;
  uint64_t frameCount = 0;
  bool inFixedStep = false;
};

class Time {
 public:
  static float time();
  static double timeAsDouble();
  static float deltaTime();
  static float unscaledDeltaTime();
  static float unscaledTime();
  static float fixedDeltaTime();
  static float fixedTime();
  static float timeScale();
  static uint64_t frameCount();
  static float realtimeSinceStartup() { return unscaledTime(); }
  static void setTimeScale(float scale);  // negative values are treated as 0
  static void setFixedDeltaTime(float dt);
};

}  // namespace engine
