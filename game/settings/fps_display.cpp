/*
 * Counts frames and real time until a window is full, then writes the rate to the label.
 */
#include "game/settings/fps_display.h"

#include "engine/core/time.h"
#include "engine/math/mathf.h"
#include "engine/ui/text.h"

#include <string>

void FPSDisplay::update() { countFrame(engine::Time::unscaledDeltaTime()); }

void FPSDisplay::countFrame(float seconds) {
  ++frameCount;
  time += seconds;
  // The second test prevents a division by zero when pollingTime is 0.
  if (time < pollingTime || time <= 0.0f) return;
  // 30 frames in 0.5 seconds give 60.
  frameRate = engine::Mathf::roundToInt(static_cast<float>(frameCount) / time);
  if (engine::Text* label = fpsText.get()) label->setText(std::to_string(frameRate) + " FPS");
  frameCount = 0;
  time -= pollingTime;
}

void FPSDisplay::reflect(engine::TypeBuilder<FPSDisplay>& t) {
  t.field("fpsText", &FPSDisplay::fpsText);
  t.field("pollingTime", &FPSDisplay::pollingTime);
  t.field("time", &FPSDisplay::time);
  t.field("frameCount", &FPSDisplay::frameCount);
  t.field("frameRate", &FPSDisplay::frameRate);
}
