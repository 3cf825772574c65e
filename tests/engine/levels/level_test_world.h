// A headless engine with the core, render, physics and level types registered and a physics
// world; mazes are built with the project's legend (assets/config/maze_legend.json).
#pragma once

#include "engine/core/core_types.h"
#include "engine/core/engine.h"
#include "engine/io/asset_database.h"
#include "engine/io/scene_loader.h"
#include "engine/levels/maze_builder.h"
#include "engine/physics/physics_world.h"

#include <fstream>
#include <sstream>
#include <string>

namespace engine {

class LevelTestWorld {
 public:
  LevelTestWorld() : engine(EngineConfig{.headless = true}) {
    static bool registered = [] {
      registerCoreTypes();
      registerLevelTypes();
      return true;
    }();
    (void)registered;
    installPhysics(engine);  // the labyrinth's colliders join a real world
  }
  static MazeDesc desc(std::vector<std::string> rows) {
    MazeDesc d;
    d.rows = std::move(rows);
    d.legend = loadMazeLegend();
    return d;
  }
  MazeBuildResult build(std::vector<std::string> rows) {
    return buildMaze(engine, engine.activeScene(), desc(std::move(rows)));
  }

  Engine engine;
};

// Builds a scene text as the scene manager does: build, then wake every root together.
inline bool loadScene(Engine& e, const std::string& json, const std::string& label) {
  if (!SceneLoader::buildFromText(e, e.activeScene(), json, label)) return false;
  std::vector<GameObject*> roots = e.activeScene().rootObjects();
  for (GameObject* go : roots) e.finishConstruction(*go);
  return true;
}

// The demo labyrinth, assets/scenes/demo_labyrinth.json, into the engine's active scene.
inline bool loadDemoLabyrinth(Engine& e) {
  std::ifstream in(AssetDatabase::instance().resolve("scenes/demo_labyrinth.json"));
  if (!in) return false;
  std::stringstream text;
  text << in.rdbuf();
  return loadScene(e, text.str(), "scenes/demo_labyrinth.json");
}

}  // namespace engine
