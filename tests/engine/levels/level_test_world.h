// A headless engine with the core, render and level types registered.
#pragma once

#include "engine/core/core_types.h"
#include "engine/core/engine.h"
#include "engine/levels/maze_builder.h"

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
  }
  MazeBuildResult build(std::vector<std::string> rows) {
    MazeDesc d;
    d.rows = std::move(rows);
    return buildMaze(engine, engine.activeScene(), d);
  }

  Engine engine;
};

}  // namespace engine
