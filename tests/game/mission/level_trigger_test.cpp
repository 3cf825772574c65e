// levelTrigger: the first level's exit refuses the player with fewer than four rescued
// hostages (and says how many), and opens with four or more onto the second level; the last
// level's exit carries the totals to the victory scene.
#include "mission_fixture.h"

#include "engine/i18n/localization.h"
#include "game/mission/level_trigger.h"
#include "game/mission/mission_summary.h"
#include "game/mission/victory_screen.h"
#include "game/shop/in_game_buy.h"

using namespace mission_test;
using engine::Localization;

namespace {
const bool kRegistered = FirstLevel::registered();
const engine::Vector3 kExit{42, 0, 6};
}  // namespace

TEST(LevelExit, OpensWithFourOrMoreRescuedHostagesAndOtherwiseSaysHowManyAreMissing) {
  struct Case {
    int rescued;
    const char* key;  // the warning, or nullptr when the exit opens
  };
  const Case cases[] = {{0, "hostage.ZeroHostage"},
                        {1, "hostage.ZeroHostage"},
                        {2, "hostage.hostages"},
                        {3, "hostage.hostages"},
                        {4, nullptr},
                        {5, nullptr}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.rescued);
    FirstLevel level;
    level.survive(10.5f);  // the start prompts are over
    PlayerManager::Instance->Hostages = c.rescued;
    level.teleport(kExit, 1);  // one frame: the next level greets the player with its own prompt
    if (c.key) {
      level.w.step(3);
      EXPECT_EQ(level.message(), Localization::replaceCount(Localization::text(c.key), c.rescued));
      level.w.stepSeconds(4.1f);
      EXPECT_EQ(level.message(), "") << "the warning shows for 4 s";
      EXPECT_EQ(level.w.engine().activeScene().name(), "Level1") << "the player stays";
    } else {
      EXPECT_EQ(level.message(), "") << "leaving shows no message";
      EXPECT_TRUE(level.w.stepUntil([&] { return level.w.engine().activeScene().name() == "Level2"; }, 5.0f));
    }
  }
}

TEST(LevelExit, TheLastLevelsExitShowsTheKillsPointsAndTimeOfTheLevelOnTheVictoryScene) {
  engine::testing::World w;
  ASSERT_TRUE(w.loadScene("Level8"));
  w.step(2);
  auto* shop = w.engine().findObjectOfType<InGameBUY>();
  ASSERT_NE(shop, nullptr);
  shop->killed_Count = 7;
  shop->killPoints = 640;
  // Stand still in the start corridor for a while, kept alive: the time shown is the level's.
  for (float left = 125.0f; left > 0.0f; left -= 0.5f) {
    PlayerManager::Instance->currentPlayerHealth = 100.0f;
    w.stepSeconds(std::min(0.5f, left));
  }
  ASSERT_EQ(w.engine().activeScene().name(), "Level8") << PlayerManager::Instance->currentPlayerHealth;
  PlayerManager::Instance->Hostages = 4;
  w.find("Player")->transform().setPosition(w.find("Exit")->transform().position());
  engine::Physics::syncTransforms();
  ASSERT_TRUE(w.stepUntil([&] { return w.engine().activeScene().name() == "Victory"; }, 5.0f));
  w.step(2);
  auto text = [&](const char* name) { return w.find(name)->getComponent<engine::Text>()->text; };
  EXPECT_EQ(text("Kills"), "KILLS  7");
  EXPECT_EQ(text("Points"), "POINTS  640");
  EXPECT_EQ(text("Time"), "TIME  2:05");
  EXPECT_EQ(text("Hostages"), "HOSTAGES  4 / 4");
  EXPECT_EQ(w.log().countLevel(engine::LogLevel::Error), 0);
}
