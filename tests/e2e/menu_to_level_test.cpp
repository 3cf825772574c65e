// The way through the game's scenes as a player takes it, on the real scenes with the real
// preference file: the intro opens the menu, a click on New Game plays the first level, the
// level is paused and resumed, the game quits through the level loader (which remembers the
// level), and after a fresh start Continue lands in the first level again.
//
// This drives the scenes through engine::testing::World. Once the game's own --replay and
// --dump-state options exist, the same path is worth running on the executable as well.
#include "engine/core/class_wide.h"
#include "engine/core/engine.h"
#include "engine/core/scene.h"
#include "engine/core/time.h"
#include "engine/input/input_system.h"
#include "engine/platform/application.h"
#include "engine/storage/prefs.h"
#include "engine/testing/world.h"
#include "engine/ui/button.h"
#include "game/flow/level_loader.h"
#include "game/flow/pause_system.h"
#include "game/game_types.h"
#include "tests/game/flow/find_any.h"

#include <gtest/gtest.h>

namespace {

void click(engine::testing::World& w, const char* path) {
  findAny(w.engine(), path)->getComponent<engine::Button>()->press();
}

bool reachScene(engine::testing::World& w, const char* name, float seconds) {
  return w.stepUntil([&] { return w.engine().activeScene().name() == name; }, seconds);
}

}  // namespace

TEST(MenuToLevel, NewGamePauseQuitThenContinueLandsInTheFirstLevel) {
  engine::testing::World::registerEngineTypes();  // the bases first, then the game's types
  engine::testing::World::registerTypes(&registerGameTypes);
  engine::testing::World w;
  engine::Application::configure({.headless = true});

  ASSERT_TRUE(w.loadScene(0));
  ASSERT_TRUE(reachScene(w, "Start", 4.0f));
  w.step();
  click(w, "Menu/Buttons/MainOptions/Play");
  w.step();
  click(w, "Menu/Buttons/StartGameOptions/NewGame");
  ASSERT_TRUE(reachScene(w, "Level1", 5.0f));
  w.stepSeconds(2.0f);

  w.engine().system<engine::InputSystem>()->press(engine::Key::Escape);
  w.stepSeconds(1.5f);
  ASSERT_FLOAT_EQ(engine::Time::timeScale(), 0.0f);
  click(w, "PauseMenu/Menu/Panel/Resume");
  w.stepSeconds(1.5f);
  EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1.0f);
  EXPECT_FALSE(findAny(w.engine(), "PauseMenu/Menu")->activeSelf());

  LevelLoader::Instance->Exit();
  EXPECT_TRUE(engine::Application::isQuitRequested());
  EXPECT_EQ(w.log().count("Scene Saved : 2"), 1);

  // A fresh start on the same data folder: the store is read back from its file.
  engine::Prefs::close();
  engine::Prefs::open(w.dataDir());
  engine::Application::configure({.headless = true});
  ASSERT_TRUE(w.loadScene(0));
  ASSERT_TRUE(reachScene(w, "Start", 4.0f));
  w.step();
  click(w, "Menu/Buttons/MainOptions/Play");
  w.step();
  click(w, "Menu/Buttons/StartGameOptions/Continue");
  ASSERT_TRUE(reachScene(w, "Level1", 1.0f));
  EXPECT_EQ(w.engine().activeScene().buildIndex(), 2);
  EXPECT_EQ(engine::Prefs::getInt("Hollow_SavedScene"), 2);
  EXPECT_EQ(w.log().countLevel(engine::LogLevel::Error), 0);
}
