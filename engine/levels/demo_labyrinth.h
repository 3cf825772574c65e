// The demo labyrinth: a small level that shows every render feature — textured concrete, stone
// and metal walls, tiled floors, ceilings, amber work lamps, red emergency lights by the exit,
// fog, crates and barrels, sparks, a tracer trail, a laser line, lamp glows and decals. Built in
// code so the render test, the screenshot, benchmarks and the sandbox share one scenario
// without needing the scene loader; assets/scenes/demo_labyrinth.json describes the same level.
#pragma once

#include "engine/core/component.h"
#include "engine/core/reflection.h"
#include "engine/levels/maze_builder.h"

#include <string>
#include <vector>

namespace engine {

class Camera;
class Engine;

// Flies its object from `from` to `to` at `speed` m/s, waits `pause` seconds, and again; it
// switches a TrailRenderer on the same object on only while flying (the demo's tracer round).
class DemoTracer : public Behaviour {
 public:
  Vector3 from;
  Vector3 to;
  float speed = 45.0f;
  float pause = 0.4f;
  float phase = 0.0f;  // seconds added to the clock, to pick where the first shot is

  void update() override;
  static void reflect(TypeBuilder<DemoTracer>& t);
};

struct DemoLabyrinth {
  MazeBuildResult maze;
  Camera* camera = nullptr;  // at the player start, looking north down the main corridor
};

// The rows of the demo labyrinth (also in the scene file).
const std::vector<std::string>& demoLabyrinthRows();

// Builds the demo into the engine's active scene. Needs registerLevelTypes() first.
DemoLabyrinth buildDemoLabyrinth(Engine& engine);

}  // namespace engine
