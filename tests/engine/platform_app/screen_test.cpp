/*
 * Checks the screen settings against a backend kept in memory, and that calls pass to another
 * backend once it is installed.
 */
#include "engine/platform/screen.h"
#include "engine/core/log.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

TEST(Screen, HeadlessRunsKeepTheScreenInMemory) {
  Screen::resetHeadless(1280, 720);
  EXPECT_EQ(Screen::width(), 1280);
  EXPECT_EQ(Screen::height(), 720);
  EXPECT_FALSE(Screen::fullScreen());
  auto modes = Screen::resolutions();
  ASSERT_FALSE(modes.empty());
  for (size_t i = 1; i < modes.size(); ++i)
    EXPECT_LT(modes[i - 1].width * modes[i - 1].height, modes[i].width * modes[i].height) << "smallest first";
  Screen::setResolution(1920, 1080, true);
  EXPECT_EQ(Screen::width(), 1920);
  // The in-memory screen reports 60 Hz for a size set this way.
  EXPECT_EQ(Screen::currentResolution(), (Resolution{1920, 1080, 60}));
  EXPECT_TRUE(Screen::fullScreen());
  Screen::setFullScreen(false);
  EXPECT_FALSE(Screen::fullScreen());
}

TEST(Screen, ASizeOfNothingIsRefused) {
  Screen::resetHeadless(1280, 720);
  for (auto [w, h] : {std::pair{0, 720}, std::pair{1280, -1}}) {
    LogCapture log;
    Screen::setResolution(w, h, true);
    EXPECT_EQ(log.countContaining("is not a size"), 1);
  }
  EXPECT_EQ(Screen::width(), 1280);
  // The refused call asked for full screen too, so it must be dropped as a whole.
  EXPECT_FALSE(Screen::fullScreen());
}

TEST(Screen, CallsGoToTheInstalledBackend) {
  struct Fake : HeadlessScreenBackend {
    int calls = 0;
    Fake() : HeadlessScreenBackend(800, 600, {{800, 600, 75}}) {}
    void setResolution(int w, int h, bool fs) override {
      // Counts the call, then lets the in-memory version do the work.
      ++calls;
      HeadlessScreenBackend::setResolution(w, h, fs);
    }
  } fake;
  Screen::resetHeadless(1280, 720);
  Screen::setBackend(&fake);
  EXPECT_EQ(Screen::width(), 800);
  EXPECT_EQ(Screen::resolutions(), (std::vector<Resolution>{{800, 600, 75}}));
  Screen::setResolution(640, 480, false);
  EXPECT_EQ(fake.calls, 1);
  // The fake is a local object, so it must be uninstalled before the test ends. The first screen
  // still has its 1280, untouched by the 640 sent to the fake.
  Screen::setBackend(nullptr);
  EXPECT_EQ(Screen::width(), 1280) << "back to the in-memory screen";
  Screen::resetHeadless();
}

}  // namespace
}  // namespace engine
