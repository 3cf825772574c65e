// The build list and the scene indices the scenes name: intro 0, the main menu "Start" 1, the
// eight levels from 2 in order, the game-over scene after the last level and victory after it;
// the menu's new game and Continue range, every level's respawn, game over, pause menu and exit,
// and the game-over scene's menu button all point at the scene they mean.
#include "engine/core/scene_manager.h"
#include "engine/testing/world.h"
#include "game/flow/level_loader.h"
#include "game/flow/main_menu_controller.h"
#include "game/flow/pause_system.h"
#include "game/game_types.h"
#include "game/mission/level_trigger.h"
#include "game/player/respawning_system.h"
#include "tests/game/flow/find_any.h"

#include <gtest/gtest.h>

#include <string>

namespace {

int indexOf(engine::testing::World& w, const std::string& name) {
  auto target = w.engine().scenes().resolve(name);
  return target ? target->buildIndex : -1;
}

}  // namespace

TEST(BuildList, ScenesSitWhereTheGameExpectsThem) {
  engine::testing::World::registerTypes(&registerGameTypes);
  engine::testing::World w;
  const auto& list = w.engine().scenes().buildList();
  ASSERT_GE(list.size(), 4u);
  EXPECT_EQ(list[0].name, "Intro");
  EXPECT_EQ(list[1].name, "Start");
  int last = 2;
  while (last < static_cast<int>(list.size()) && list[last].name == "Level" + std::to_string(last - 1))
    ++last;
  EXPECT_GT(last, 2) << "the first level is build index 2";
  ASSERT_LT(last, static_cast<int>(list.size()));
  EXPECT_EQ(list[last].name, "GameOver") << "the game-over scene follows the last level";
  EXPECT_EQ(last, 10) << "eight levels at 2..9";
  ASSERT_LT(last + 1, static_cast<int>(list.size()));
  EXPECT_EQ(list[last + 1].name, "Victory");
  EXPECT_EQ(MainMenuController::kFirstSavedLevel, 2) << "Continue accepts exactly the levels";
  EXPECT_EQ(MainMenuController::kLastSavedLevel, last - 1);
}

TEST(BuildList, EveryIndexASceneNamesIsTheSceneItMeans) {
  engine::testing::World::registerTypes(&registerGameTypes);
  engine::testing::World w;
  const int start = indexOf(w, "Start"), level1 = indexOf(w, "Level1"), over = indexOf(w, "GameOver");

  ASSERT_TRUE(w.loadScene("Start"));
  EXPECT_EQ(findAny(w.engine(), "Menu")->getComponent<MainMenuController>()->sceneIndex, level1);
  EXPECT_EQ(findAny(w.engine(), "LoadingScreen")->getComponent<LevelLoader>()->sceneIndex, level1);

  for (int level = level1; level < over; ++level) {
    ASSERT_TRUE(w.loadScene(level));
    auto* respawn = findAny(w.engine(), "GameOverScreen")->getComponent<RespawningSystem>();
    EXPECT_EQ(respawn->RespawnsceneIndex, level) << "a respawn reloads the level itself";
    EXPECT_EQ(respawn->OversceneIndex, over);
    EXPECT_EQ(findAny(w.engine(), "PauseMenu")->getComponent<PauseSystem>()->sceneIndex, start);
    auto exits = w.engine().findObjectsOfType<levelTrigger>(true);
    ASSERT_EQ(exits.size(), 1u) << "one exit per level";
    EXPECT_EQ(exits.front()->index, level + 1 < over ? level + 1 : indexOf(w, "Victory"))
        << "each exit leads to the next level, the last one to victory";
  }

  ASSERT_TRUE(w.loadScene(over));
  EXPECT_EQ(findAny(w.engine(), "LoadingScreen")->getComponent<LevelLoader>()->sceneIndex, start);
  EXPECT_EQ(w.log().countLevel(engine::LogLevel::Error), 0);
}
