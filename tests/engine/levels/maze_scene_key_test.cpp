// A scene file's "maze" key builds the labyrinth through the scene loader, and its mistakes are
// reported with the file and JSON path.
#include "engine/core/log.h"
#include "engine/io/scene_loader.h"
#include "engine/io/asset_database.h"
#include "engine/levels/demo_labyrinth.h"
#include "engine/levels/maze_level.h"
#include "engine/render/camera.h"
#include "engine/render/decal.h"
#include "engine/render/light.h"
#include "engine/render/particle_system.h"
#include "engine/render/sprite_renderer.h"
#include "level_test_world.h"

#include <fstream>
#include <sstream>

#include <gtest/gtest.h>

namespace engine {
namespace {

// Builds a scene text as the scene manager does: build, then wake every root together.
bool loadScene(Engine& e, const std::string& json, const std::string& label) {
  if (!SceneLoader::buildFromText(e, e.activeScene(), json, label)) return false;
  std::vector<GameObject*> roots = e.activeScene().rootObjects();
  for (GameObject* go : roots) e.finishConstruction(*go);
  return true;
}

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


// The scene file and the code version of the demo describe the same level.
TEST(DemoLabyrinthScene, TheSceneFileMatchesTheCodeVersion) {
  auto count = [](Engine& e) {
    struct Counts {
      std::vector<std::string> rows;
      size_t lights, decals, particles, cameras, sprites;
    } c;
    MazeLevel* level = e.findObjectOfType<MazeLevel>();
    if (level) c.rows = level->rows;
    c.lights = e.findObjectsOfType<Light>().size();
    c.decals = e.findObjectsOfType<Decal>().size();
    c.particles = e.findObjectsOfType<ParticleSystem>().size();
    c.cameras = e.findObjectsOfType<Camera>().size();
    c.sprites = e.findObjectsOfType<SpriteRenderer>().size();
    return c;
  };
  LevelTestWorld fromCode;
  buildDemoLabyrinth(fromCode.engine);
  LevelTestWorld fromFile;
  std::ifstream in(AssetDatabase::instance().resolve("scenes/demo_labyrinth.json"));
  ASSERT_TRUE(in) << "assets/scenes/demo_labyrinth.json";
  std::stringstream text;
  text << in.rdbuf();
  LogCapture log;
  ASSERT_TRUE(loadScene(fromFile.engine, text.str(), "scenes/demo_labyrinth.json"));
  EXPECT_EQ(log.countLevel(LogLevel::Error), 0);
  auto a = count(fromCode.engine), b = count(fromFile.engine);
  EXPECT_EQ(a.rows, demoLabyrinthRows());
  EXPECT_EQ(b.rows, a.rows);
  EXPECT_EQ(b.lights, a.lights);
  EXPECT_EQ(b.decals, a.decals);
  EXPECT_EQ(b.particles, a.particles);
  EXPECT_EQ(b.cameras, 1u);
  EXPECT_EQ(b.sprites, a.sprites);
  Light* fill = nullptr;
  for (Light* l : fromFile.engine.findObjectsOfType<Light>())
    if (l->type == LightType::Directional) fill = l;
  EXPECT_NE(fill, nullptr) << "lightType is read from the file";
}

}  // namespace
}  // namespace engine
