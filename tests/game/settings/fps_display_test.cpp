// FPSDisplay: the rate over a window rounds half to even, the overshoot carries into the next
// window, and real time is counted (slow motion and the pause show the real rate).
#include "settings_fixture.h"

#include "engine/core/time.h"
#include "engine/ui/text.h"
#include "game/settings/fps_display.h"

#include <gtest/gtest.h>

using namespace engine;
using namespace settings_test;

namespace {
constexpr const char* kScene = R"({"objects": [
  { "id": "label", "name": "Label", "components": [ { "type": "RectTransform" }, { "type": "Text" } ] },
  { "name": "Counter", "components": [ { "type": "FPSDisplay", "fpsText": { "ref": "label" }, "pollingTime": 2 } ] } ]})";
}

TEST(FPSDisplay, RoundsHalvesToTheEvenNeighbourAndCarriesTheRemainder) {
  struct Case {
    int frames;
    float frameTime;  // every frame but the last
    float lastFrame;
    int shown;
    float carried;
  };
  // 119 frames over 2 s is 59.5 -> 60; 117 over 2 s is 58.5 -> 58; a window that ends 0.5 s
  // late keeps that half second for the next window.
  // (Frame times that add up exactly in binary.)
  const Case cases[] = {{119, 1.0f / 64.0f, 0.15625f, 60, 0.0f},
                        {117, 1.0f / 64.0f, 0.1875f, 58, 0.0f},
                        {4, 0.625f, 0.625f, 2, 0.5f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.shown);
    SettingsWorld w;
    ASSERT_TRUE(w.world.loadSceneJson(kScene));
    auto& counter = w.get<FPSDisplay>("Counter");
    for (int i = 0; i < c.frames; ++i) counter.countFrame(i + 1 < c.frames ? c.frameTime : c.lastFrame);
    EXPECT_EQ(counter.frameRate, c.shown);
    EXPECT_EQ(w.get<Text>("Label").text, std::to_string(c.shown) + " FPS");
    EXPECT_EQ(counter.frameCount, 0);
    EXPECT_NEAR(counter.time, c.carried, 1e-4f);
  }
}

TEST(FPSDisplay, ShowsTheRealRateInSlowMotionAndWhilePaused) {
  for (float scale : {0.2f, 0.0f}) {
    SCOPED_TRACE(scale);
    SettingsWorld w;  // 60 frames per second of real time
    ASSERT_TRUE(w.world.loadSceneJson(kScene));
    Time::setTimeScale(scale);
    w.world.stepSeconds(2.1f);
    EXPECT_EQ(w.get<Text>("Label").text, "60 FPS");
  }
}
