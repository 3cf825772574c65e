/*
 * Checks the graphics quality levels, the notices sent to listeners and the vertical sync setting.
 * The state is shared by the process, so the tests begin with Quality::reset, which selects High
 * on desktop. Changing a level notifies listeners at once, while its costly part may be put off
 * until applyExpensiveChanges.
 */
#include "engine/platform/quality.h"
#include "engine/core/log.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

TEST(Quality, LevelsAreOrderedFromLowestToHighest) {
  Quality::reset();
  EXPECT_EQ(Quality::names(),
            (std::vector<std::string>{"Very Low", "Low", "Medium", "High", "Very High", "Ultra"}));
  EXPECT_EQ(Quality::qualityLevel(), 3) << "desktop starts at High";
  for (int i = 1; i < Quality::levelCount(); ++i) {
    const QualityLevel& lower = Quality::level(i - 1);
    const QualityLevel& higher = Quality::level(i);
    SCOPED_TRACE(higher.name);
    // Neighbouring levels may share a value; a higher one just must not offer less.
    EXPECT_GE(higher.pixelLightCount, lower.pixelLightCount);
    EXPECT_GE(higher.shadowDistance, lower.shadowDistance);
    EXPECT_GE(higher.antiAliasing, lower.antiAliasing);
    EXPECT_GE(higher.lodBias, lower.lodBias);
  }
  Quality::reset(true);
  EXPECT_EQ(Quality::current().name, "Medium") << "phones start at Medium";
}

TEST(Quality, ChangingTheLevelTellsListenersAndCanDeferTheExpensivePart) {
  Quality::reset();
  std::vector<QualityChange> seen;
  Quality::addListener([&](const QualityChange& c) { seen.push_back(c); });

  Quality::setQualityLevel(1, true);
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0].what, QualityChange::What::Level);
  EXPECT_EQ(seen[0].previousLevel, 3);
  EXPECT_EQ(seen[0].level, 1);
  EXPECT_TRUE(seen[0].expensiveChangesApplied);
  EXPECT_FALSE(Quality::expensiveChangesPending());

  // With false, the level changes now but the expensive settings stay at level 1 until they are
  // applied.
  Quality::setQualityLevel(5, false);
  EXPECT_EQ(Quality::qualityLevel(), 5);
  EXPECT_EQ(Quality::expensiveLevel(), 1) << "anti-aliasing of the old level stays for now";
  EXPECT_TRUE(Quality::expensiveChangesPending());
  EXPECT_FALSE(seen.back().expensiveChangesApplied);

  Quality::applyExpensiveChanges();
  EXPECT_EQ(Quality::expensiveLevel(), 5);
  EXPECT_EQ(seen.back().what, QualityChange::What::ExpensiveApplied);
  // The count is kept to show that a second call, with nothing left to apply, sends no notice.
  size_t count = seen.size();
  Quality::applyExpensiveChanges();
  EXPECT_EQ(seen.size(), count) << "nothing pending, nothing to tell";
}

TEST(Quality, ALevelOutOfRangeChangesNothingAndSaysWhy) {
  Quality::reset();
  int calls = 0;
  Quality::addListener([&](const QualityChange&) { ++calls; });
  // Valid levels run from 0 to 5, so -1 and 6 are the first values outside on either side.
  for (int bad : {-1, 6, 100}) {
    LogCapture log;
    Quality::setQualityLevel(bad, true);
    EXPECT_EQ(Quality::qualityLevel(), 3);
    EXPECT_EQ(log.countContaining("there is no quality level"), 1);
  }
  EXPECT_EQ(calls, 0);
  LogCapture log;
  EXPECT_EQ(Quality::level(9).name, "High") << "settings of an unknown level fall back to the current";
  EXPECT_EQ(log.countLevel(LogLevel::Warning), 1);
}

TEST(Quality, VerticalSyncIsKeptWithinZeroToFourAndIndependentOfTheLevel) {
  Quality::reset();
  std::vector<int> vsync;
  Quality::addListener([&](const QualityChange& c) {
    if (c.what == QualityChange::What::VSync) vsync.push_back(c.vSyncCount);
  });
  Quality::setVSyncCount(0);
  Quality::setQualityLevel(5);
  EXPECT_EQ(Quality::vSyncCount(), 0) << "a level change keeps the chosen sync";
  LogCapture log;
  Quality::setVSyncCount(9);
  EXPECT_EQ(Quality::vSyncCount(), 4);
  EXPECT_EQ(log.countLevel(LogLevel::Warning), 1);
  // Listeners get the clamped 4, not the 9 that was asked for, and the level change in between
  // sends no sync notice.
  EXPECT_EQ(vsync, (std::vector<int>{0, 4}));
}

TEST(Quality, AListenerCanRemoveItselfWhileBeingCalled) {
  Quality::reset();
  int calls = 0;
  // Declared before the listener, which captures it by reference, because the id is known only
  // once addListener returns.
  Quality::ListenerId id = 0;
  id = Quality::addListener([&](const QualityChange&) {
    ++calls;
    Quality::removeListener(id);
  });
  Quality::setQualityLevel(0);
  // The listener removed itself during the first change, so this one must not reach it.
  Quality::setQualityLevel(1);
  EXPECT_EQ(calls, 1);
}

}  // namespace
}  // namespace engine
