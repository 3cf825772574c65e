/*
 * Checks how long the main loop waits between frames. frameBudget turns the settings into a frame
 * length, with 0 for no waiting, and waitSeconds keeps a schedule of frame starts from one call to
 * the next.
 */
#include "engine/platform/frame_pacing.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

FramePacingSettings paced(int vSyncCount, int targetFrameRate, bool mobile = false, bool headless = false) {
  FramePacingSettings s;
  s.vSyncCount = vSyncCount;
  s.targetFrameRate = targetFrameRate;
  s.mobile = mobile;
  s.headless = headless;
  return s;
}

TEST(FramePacing, TheBudgetFollowsVerticalSyncAndTheTargetFrameRate) {
  struct Case {
    FramePacingSettings settings;
    double budget;
  };
  const Case cases[] = {
      {paced(0, 60), 1.0 / 60},
      {paced(0, 30), 1.0 / 30},
      {paced(0, 120), 1.0 / 120},
      {paced(1, 30), 0.0},  // the display paces
      {paced(0, -1), 0.0},  // desktop: as fast as possible
      {paced(0, -1, true), 1.0 / 30},
      {paced(0, 60, false, true), 0.0},
  };
  for (const Case& c : cases) EXPECT_DOUBLE_EQ(FramePacing::frameBudget(c.settings), c.budget);
}

TEST(FramePacing, WaitsKeepASteadyScheduleWhateverEachFrameCosts) {
  FramePacing pacer;
  FramePacingSettings fps50 = paced(0, 50);  // 20 ms frames
  double now = 10.0;
  EXPECT_DOUBLE_EQ(pacer.waitSeconds(now, fps50), 0.0) << "the first frame starts the schedule";
  // Frames of varying cost end at these times; each wait brings the next start onto the grid.
  const double work[] = {0.005, 0.012, 0.019, 0.001};
  double frameStart = now;
  for (int i = 0; i < 4; ++i) {
    double end = frameStart + work[i];
    double wait = pacer.waitSeconds(end, fps50);
    frameStart = end + wait;
    EXPECT_NEAR(frameStart, 10.0 + 0.02 * (i + 1), 1e-9) << "frame " << i;
  }
}

TEST(FramePacing, AfterAStallTheScheduleRestartsInsteadOfRushing) {
  FramePacing pacer;
  FramePacingSettings fps50 = paced(0, 50);
  pacer.waitSeconds(0.0, fps50);
  EXPECT_DOUBLE_EQ(pacer.waitSeconds(0.5, fps50), 0.0) << "half a second late";
  // The frame at 0.5 started a new schedule, so the next is due at 0.52.
  EXPECT_NEAR(pacer.waitSeconds(0.505, fps50), 0.015, 1e-9) << "then 20 ms frames from there";
}

}  // namespace
}  // namespace engine
