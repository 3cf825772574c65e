// The way into the game: the intro shows the version and opens the menu after its random wait;
// the menu's New Game button loads the first labyrinth behind the loading screen.
#include "engine/core/random.h"
#include "engine/testing/world.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "game/flow/intro_loading.h"
#include "game/game_types.h"

#include <gtest/gtest.h>

TEST(IntroLoading, ShowsTheVersionAndOpensTheMenuAfterItsRandomWait) {
  engine::testing::World::registerTypes(&registerGameTypes);
  engine::testing::World w;
  ASSERT_TRUE(w.loadScene(0));
  auto* intro = w.find("Intro")->getComponent<IntroLoading>();
  EXPECT_EQ(w.find("Version")->getComponent<engine::Text>()->text, "Vr. 1.0.3.0");
  EXPECT_GE(intro->delayBeforeLoading, 1.5f);
  EXPECT_LE(intro->delayBeforeLoading, 3.0f);
  float delay = intro->delayBeforeLoading;
  w.stepSeconds(delay - 0.1f);
  EXPECT_EQ(w.engine().activeScene().name(), "Intro");
  EXPECT_TRUE(w.stepUntil([&] { return w.engine().activeScene().name() == "Start"; }, 0.5f));
  EXPECT_EQ(w.log().countLevel(engine::LogLevel::Error), 0);
}

TEST(MainMenu, NewGameLoadsTheFirstLevelBehindTheLoadingScreen) {
  engine::testing::World::registerTypes(&registerGameTypes);
  engine::testing::World w;
  ASSERT_TRUE(w.loadScene("Start"));
  w.step();
  w.find("NewGame")->getComponent<engine::Button>()->press();
  EXPECT_TRUE(w.stepUntil([&] { return w.engine().activeScene().buildIndex() == 2; }, 5.0f));
  EXPECT_EQ(w.log().countLevel(engine::LogLevel::Error), 0);
}
