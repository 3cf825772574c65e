// Which scene a command-line argument means: build index, build-list name, a file relative to
// the current folder first, then under assets/, then assets/scenes/NAME.json.
#include "engine/tools/scene_argument.h"

#include "engine/core/scene_manager.h"
#include "engine/testing/world.h"

#include <gtest/gtest.h>

#include <fstream>

namespace {

TEST(SceneArgument, FindsIndicesNamesAndFilesInOrderAndListsWhatItTried) {
  engine::testing::World w;
  auto& scenes = w.engine().scenes();
  // Two entries make 0 and 1 the valid indices. Their files are never created here, so a match on
  // the build list cannot depend on the disk.
  scenes.setBuildList({{"Intro", "scenes/intro.json"}, {"Level1", "scenes/level1.json"}});
  const auto root = w.dataDir();
  const auto cwd = root / "work";
  const auto assets = root / "assets";
  // The folders come first because an ofstream does not create missing directories. The working
  // folder gets its own assets/scenes so that a path typed from there can be told from one under
  // `assets`.
  std::filesystem::create_directories(cwd / "assets" / "scenes");
  std::filesystem::create_directories(assets / "scenes");
  std::ofstream(cwd / "mine.json") << "{}";
  std::ofstream(cwd / "both.json") << "{}";
  std::ofstream(assets / "both.json") << "{}";
  std::ofstream(assets / "scenes" / "sandbox.json") << "{}";
  std::ofstream(cwd / "assets" / "scenes" / "typed.json") << "{}";

  struct Case {
    const char* argument;
    bool found;
    std::string target;
  };
  // Index, name and build-list path come back as typed, while files come back with their folder in
  // front. "7" is past the last index and must not be found.
  const Case cases[] = {
      {"1", true, "1"},
      {"Level1", true, "Level1"},
      {"scenes/intro.json", true, "scenes/intro.json"},
      {"mine.json", true, (cwd / "mine.json").string()},
      {"both.json", true, (cwd / "both.json").string()},  // the current folder wins
      {"assets/scenes/typed.json", true, (cwd / "assets" / "scenes" / "typed.json").string()},
      {"sandbox", true, (assets / "scenes" / "sandbox.json").string()},
      {"7", false, ""},
      {"nowhere.json", false, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.argument);
    // The current folder is passed in, so the test leaves the process's own working directory
    // alone.
    auto found = engine::SceneArgument::resolve(c.argument, scenes, assets, cwd);
    EXPECT_EQ(found.found, c.found);
    if (c.found) EXPECT_EQ(found.target, c.target);
  }
  auto missing = engine::SceneArgument::resolve("nowhere.json", scenes, assets, cwd);
  const std::string message = missing.notFoundMessage("nowhere.json");
  // The message has to name the build-list scenes and both places tried; for a number it gives the
  // valid range, 0 to 1.
  EXPECT_NE(message.find("Intro, Level1"), std::string::npos) << message;
  EXPECT_NE(message.find((cwd / "nowhere.json").string()), std::string::npos) << message;
  EXPECT_NE(message.find((assets / "nowhere.json").string()), std::string::npos) << message;
  EXPECT_NE(engine::SceneArgument::resolve("7", scenes, assets, cwd).notFoundMessage("7").find("0 to 1"),
            std::string::npos);
}

}  // namespace
