// FPSDisplay: a frame counter label ("60 FPS"). It counts frames over windows of `pollingTime`
// seconds of real time and shows the rate rounded to the nearest integer (halves to the even
// neighbour); the part of a frame that overshoots a window carries into the next one, so the
// label does not drift low. Real time, not game time: in slow motion the label still shows how
// fast the game draws, and at time scale 0 (the pause menu) it keeps counting. Main thread only.
#pragma once

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/reflection.h"

namespace engine {
class Text;
}

class FPSDisplay : public engine::Behaviour {
 public:
  engine::Ref<engine::Text> fpsText;
  float pollingTime = 1.0f;  // seconds per window
  float time = 0.0f;
  int frameCount = 0;
  int frameRate = 0;

  void update() override;
  // One frame of `seconds` real time (update() passes the unscaled frame time).
  void countFrame(float seconds);

  static constexpr const char* kTypeName = "FPSDisplay";
  static void reflect(engine::TypeBuilder<FPSDisplay>& t);
};
