// A scene file's "maze" key builds the labyrinth through the scene loader, and its mistakes are
// reported with the file and JSON path.
#include "engine/core/log.h"
#include "engine/io/asset_database.h"
#include "engine/io/scene_loader.h"
#include "engine/levels/maze_desc.h"
#include "engine/levels/maze_level.h"
#include "engine/render/camera.h"
#include "engine/render/decal.h"
#include "engine/render/light.h"
#include "engine/render/particle_system.h"
#include "engine/render/sprite_renderer.h"
#include "level_test_world.h"

#include <nlohmann/json.hpp>

#include <chrono>
#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

namespace engine {
namespace {

TEST(MazeSceneKey, BuildsTheMazeOfASceneFile) {
  LevelTestWorld w;
  ASSERT_TRUE(loadScene(w.engine, R"({
      "name": "Fixture",
      "maze": {"rows": ["#####", "#P.E#", "#####"], "cellSize": 3, "wallHeight": 5, "ceiling": false,
               "materials": {"floor": "materials/floor_concrete.json"}},
      "objects": []})",
                        "fixture.json"));
  MazeLevel* level = w.engine.findObjectOfType<MazeLevel>();
  ASSERT_NE(level, nullptr);
  EXPECT_FLOAT_EQ(level->cellSize, 3.0f);
  EXPECT_FLOAT_EQ(level->wallHeight, 5.0f);
  EXPECT_EQ(level->markers('E').size(), 1u);
  EXPECT_EQ(w.engine.find("Maze/Ceiling 0,0"), nullptr);
}

TEST(MazeSceneKey, ReportsBadValuesWithTheirPath) {
  struct Case {
    const char* maze;
    const char* fragment;
    bool built;
  };
  const Case cases[] = {
      {R"({"rows": []})", "/maze/rows", false},
      {R"({"rows": ["###", 5]})", "/maze/rows/1", false},
      {R"({"rows": ["#.#"], "cellSize": -2})", "/maze/cellSize", true},
      {R"({"rows": ["#.#"], "materials": {"flor": "x.json"}})", "/maze/materials/flor", true},
  };
  for (const Case& c : cases) {
    LevelTestWorld w;
    LogCapture log;
    std::string json = std::string(R"({"name": "Bad", "maze": )") + c.maze + R"(, "objects": []})";
    loadScene(w.engine, json, "bad.json");
    EXPECT_GE(log.countContaining(c.fragment), 1) << c.maze;
    EXPECT_EQ(w.engine.findObjectOfType<MazeLevel>() != nullptr, c.built) << c.maze;
  }
}

// The project's legend gives the characters their game meaning; a scene may name another
// legend file, and a legend that cannot be used is reported with the file and what to fix.
// Sanitizer builds run several times slower; the bound is about the order of magnitude.
#if defined(__SANITIZE_ADDRESS__)
constexpr double kLoaderTimeBound = 10.0;
#else
constexpr double kLoaderTimeBound = 1.0;
#endif

// A maze past the size limit is refused before anything is built, at once and in little memory,
// however large: 2,000 x 2,000 cells once took minutes and gigabytes.
TEST(MazeSceneKey, RefusesAMazeLargerThanALevelMayBeBeforeBuildingIt) {
  struct Case {
    size_t columns, rows;
    bool built;
  };
  for (Case c : {Case{kMaxMazeCells, 3, true}, Case{kMaxMazeCells + 1, 3, false},
                 Case{3, kMaxMazeCells + 1, false}, Case{2000, 2000, false}}) {
    LevelTestWorld w;
    LogCapture log;
    nlohmann::json scene = {{"name", "Huge"}, {"objects", nlohmann::json::array()}};
    scene["maze"]["rows"] = std::vector<std::string>(c.rows, std::string(c.columns, '#'));
    if (c.rows > 2) scene["maze"]["rows"][1] = "#" + std::string(c.columns - 2, '.') + "#";
    const auto started = std::chrono::steady_clock::now();
    loadScene(w.engine, scene.dump(), "huge.json");
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - started;
    EXPECT_EQ(w.engine.findObjectOfType<MazeLevel>() != nullptr, c.built) << c.columns << " x " << c.rows;
    EXPECT_EQ(log.countContaining("a level may be at most 64 x 64"), c.built ? 0 : 1)
        << c.columns << " x " << c.rows;
    if (!c.built) EXPECT_LT(took.count(), kLoaderTimeBound) << "refused before it was built";
  }
}

TEST(MazeSceneKey, TakesTheLegendFromTheProjectOrTheFileTheSceneNames) {
  const std::filesystem::path dir = std::filesystem::temp_directory_path() / "hollowrun_legend_test";
  std::filesystem::create_directories(dir);
  {
    std::ofstream(dir / "ice.json")
        << R"({"walls": [{"symbol": "I", "key": "ice", "name": "Ice", "tag": "Slippery"}],
                                           "markers": {"P": "Spawn"}})";
    std::ofstream(dir / "twice.json")
        << R"({"walls": [{"symbol": "#", "name": "W"}], "markers": {"#": "Start"}})";
  }
  struct Case {
    std::string legend;  // the "legend" key, empty for none
    const char* rows;
    const char* object;  // a child of the maze root that must exist
    const char* tag;
    const char* problem;  // a reported problem, or nullptr
  };
  const Case cases[] = {
      {"", R"(["#####", "#P.H#", "#####"])", "Maze/Hostage", "", nullptr},
      {"", R"(["#####", "#P.H#", "#####"])", "Maze/Walls 0,0", "Walls", nullptr},
      {(dir / "ice.json").string(), R"(["IIIII", "IP.HI", "IIIII"])", "Maze/Ice 0,0", "Slippery", nullptr},
      {(dir / "ice.json").string(), R"(["IIIII", "IP.HI", "IIIII"])", "Maze/Spawn", "", nullptr},
      {(dir / "twice.json").string(), R"(["#####", "#P.H#", "#####"])", "Maze/PlayerStart", "",
       "'#' already means something else"},
      {(dir / "missing.json").string(), R"(["#####", "#P.H#", "#####"])", "Maze/PlayerStart", "",
       "cannot be read"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.legend + " " + c.object);
    LevelTestWorld w;
    LogCapture log;
    std::string maze = std::string(R"({"rows": )") + c.rows;
    if (!c.legend.empty()) maze += R"(, "legend": ")" + c.legend + R"(")";
    ASSERT_TRUE(
        loadScene(w.engine, R"({"name": "L", "maze": )" + maze + R"(}, "objects": []})", "legend.json"));
    GameObject* go = w.engine.find(c.object);
    ASSERT_NE(go, nullptr);
    if (*c.tag) EXPECT_EQ(go->tag(), c.tag);
    if (c.problem) {
      EXPECT_EQ(log.countContaining(c.problem), 1);
      EXPECT_EQ(log.countContaining("/maze/legend"), 1);
    } else {
      EXPECT_EQ(log.countLevel(LogLevel::Error), 0);
    }
  }
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace engine
