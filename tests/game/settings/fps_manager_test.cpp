// FpsManager: the four targets, the adaptive quality with thresholds that follow the target,
// real-time measuring windows, and nothing measured while the game is paused.
#include "settings_fixture.h"

#include "engine/core/time.h"
#include "engine/platform/application.h"
#include "engine/platform/quality.h"
#include "engine/storage/prefs.h"
#include "engine/ui/dropdown.h"
#include "game/settings/fps_manager.h"
#include "game/settings/web_links.h"

#include <gtest/gtest.h>

using namespace engine;
using namespace settings_test;

namespace {

constexpr const char* kScene = R"({"objects": [
  { "name": "Settings", "components": [ { "type": "FpsManager" } ] } ]})";

// FpsManager holds no reference to the dropdown here; only WebLinks does, and it has to pass it
// on.
constexpr const char* kPanelScene = R"({"objects": [
  { "name": "Settings", "components": [ { "type": "FpsManager" } ] },
  { "id": "dd", "name": "FpsDropdown", "components": [ { "type": "RectTransform" }, { "type": "Dropdown" } ] },
  { "name": "Links", "components": [ { "type": "WebLinks", "sceneDropdown": { "ref": "dd" } } ] } ]})";

FpsManager& manager(SettingsWorld& w) { return w.get<FpsManager>("Settings"); }

}  // namespace

TEST(FpsManager, DropdownIndexChoosesTheTargetAndStoresIt) {
  struct Case {
    int index;
    int stored;  // -1: ignored, nothing changes
  };
  // Index 4 lies just past the four options and -1 just before them, so both edges of the range
  // are covered.
  const Case cases[] = {{0, 30}, {1, 60}, {2, 90}, {3, 120}, {4, -1}, {-1, -1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.index);
    SettingsWorld w;
    ASSERT_TRUE(w.world.loadSceneJson(kScene));
    manager(w).OnFPSDropdownChanged(c.index);
    // An ignored index leaves the target at 60, which is what a world with nothing stored starts
    // with.
    const int expected = c.stored < 0 ? 60 : c.stored;
    EXPECT_EQ(Prefs::getInt("TargetFPS"), expected);
    EXPECT_EQ(Application::targetFrameRate(), expected);
    EXPECT_EQ(Quality::vSyncCount(), 0);
    // The thresholds are fractions of the target, so they must be recomputed on each change: 30
    // gives 24 and 27, while 120 gives 96 and 108.
    EXPECT_FLOAT_EQ(manager(w).minStableFPS, 0.8f * expected);
    EXPECT_FLOAT_EQ(manager(w).highStableFPS, 0.9f * expected);
  }
}

TEST(FpsManager, TheDropdownShowsTheStoredTargetAndAnUnlistedOneAs120) {
  // 45 is not among the options. The dropdown falls to index 3, yet the stored 45 must not be
  // overwritten by merely showing it.
  const std::pair<int, int> cases[] = {{30, 0}, {60, 1}, {90, 2}, {120, 3}, {45, 3}};
  for (auto [stored, option] : cases) {
    SCOPED_TRACE(stored);
    SettingsWorld w;
    Prefs::setInt("TargetFPS", stored);
    ASSERT_TRUE(w.world.loadSceneJson(kPanelScene));
    w.step();  // WebLinks hands the dropdown over before its first frame
    auto& dd = w.get<Dropdown>("FpsDropdown");
    ASSERT_EQ(dd.options.size(), 4u);
    EXPECT_EQ(dd.options[3].text, "120 FPS");
    EXPECT_EQ(dd.value(), option);
    EXPECT_EQ(Application::targetFrameRate(), stored) << "the engine still runs at the stored rate";
    // The new option always differs from the shown one, so the stored number has to change: option
    // 0 moves to 1 and stores 60, the others move to 0 and store 30.
    dd.setValue(option == 0 ? 1 : 0);
    EXPECT_EQ(Prefs::getInt("TargetFPS"), option == 0 ? 60 : 30);
  }
}

// An average below, between (both ends included) and above the thresholds, at the lowest, a
// middle and the highest level, for targets 60 and 30.
TEST(FpsManager, AnAverageMovesTheQualityOneLevelOnlyOutsideTheThresholds) {
  struct Case {
    int target;
    float average;
    int delta;  // -1 lower, 0 keep, +1 raise (before the level's own limit)
  };
  // Target 60 keeps its level from 48 to 54, target 30 from 24 to 27 and target 120 from 96 to
  // 108. An average of 100 is thus fine for 120, though it would raise the level for 60.
  const Case cases[] = {{60, 20.0f, -1}, {60, 47.9f, -1},  {60, 48.0f, 0},  {60, 51.0f, 0}, {60, 54.0f, 0},
                        {60, 54.1f, +1}, {60, 200.0f, +1}, {30, 23.9f, -1}, {30, 24.0f, 0}, {30, 27.0f, 0},
                        {30, 29.0f, +1}, {120, 100.0f, 0}, {120, 95.0f, -1}};
  const int top = static_cast<int>(Quality::defaultLevels().size()) - 1;
  for (const Case& c : cases) {
    for (int level : {0, 2, top}) {
      SCOPED_TRACE(::testing::Message()
                   << "target " << c.target << " average " << c.average << " level " << level);
      SettingsWorld w;
      Prefs::setInt("TargetFPS", c.target);
      // Both values are stored before the scene loads because the manager picks them up while
      // loading; the assertion on the level below makes sure the case really starts there.
      Prefs::setInt("LastQualityLevel", level);
      ASSERT_TRUE(w.world.loadSceneJson(kScene));
      ASSERT_EQ(Quality::qualityLevel(), level);
      // Drops the lines logged during loading, so the counts below cover the evaluation alone.
      w.world.log().clear();
      manager(w).EvaluatePerformance(c.average);
      // The clamp stands for the limits at both ends: level 0 with -1 stays 0, and the top level
      // with +1 stays at the top. Those cases then take the silent branch, just like a delta of 0.
      const int expected = std::clamp(level + c.delta, 0, top);
      EXPECT_EQ(Quality::qualityLevel(), expected);
      if (expected == level) {
        EXPECT_EQ(w.world.log().countContaining("[FpsManager]"), 0) << "nothing changes, nothing is logged";
      } else {
        EXPECT_EQ(Prefs::getInt("LastQualityLevel"), expected);
        // The message names the level that was reached, not the one that was left.
        const std::string name = Quality::names()[expected];
        const std::string line =
            c.delta < 0
                ? fmt::format("[FpsManager] FPS dropped ({:.1f}). Lowering quality to {}.", c.average, name)
                : fmt::format("[FpsManager] FPS stable ({:.1f}). Increasing quality to {}.", c.average, name);
        EXPECT_EQ(w.world.log().count(line), 1) << line;
      }
    }
  }
}

TEST(FpsManager, MeasuresRealFrameTimeAndNothingWhilePaused) {
  SettingsWorld w;  // 60 frames per second of real time
  // Starting at the lowest level leaves room to rise, so a raise during the pause would show.
  Prefs::setInt("LastQualityLevel", 0);
  ASSERT_TRUE(w.world.loadSceneJson(kScene));
  // Paused for longer than several windows: no window completes, the level stays.
  Time::setTimeScale(0.0f);
  w.world.stepSeconds(12.0f);
  EXPECT_EQ(Quality::qualityLevel(), 0);
  EXPECT_EQ(manager(w).frameCount, 0);
  // Under a time scale of 0 the scaled frame time is 0, and a rate divided by it would be infinite
  // and spoil the sum for good.
  EXPECT_TRUE(std::isfinite(manager(w).fpsSum));
  // Slow motion: the real rate is 60 (above 54), so one window raises the level once.
  Time::setTimeScale(0.2f);
  // 5.05 real seconds are only 1.01 seconds of game time at this scale. Measured in game time, 60
  // frames per second would read as 300, which is why the log line is checked for 60.0.
  w.world.stepSeconds(5.05f);
  EXPECT_EQ(Quality::qualityLevel(), 1);
  EXPECT_EQ(w.world.log().countContaining("[FpsManager] FPS stable (60.0). Increasing quality to"), 1);
}

TEST(FpsManager, ALaterCopyRemovesItselfAndTheFirstSurvivesSceneLoads) {
  SettingsWorld w;
  ASSERT_TRUE(w.world.loadSceneJson(kScene));
  // Instance is read without a step in between, so it has to be set by the load itself.
  FpsManager* first = FpsManager::Instance.get().get();
  ASSERT_NE(first, nullptr);
  // The second load brings its own Settings object with another FpsManager. The first must outlive
  // its scene, and the newcomer must give way within one step.
  ASSERT_TRUE(w.world.loadSceneJson(kScene, "second"));
  w.step();
  EXPECT_EQ(FpsManager::Instance.get().get(), first);
  EXPECT_NE(w.world.find("Settings"), nullptr);
}
