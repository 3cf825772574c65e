// The level builder: turns a MazeDesc (text rows) into a labyrinth in `scene` — one root object
// ("Maze" by default) holding a MazeLevel and a NavGeometrySource, and under it the static wall,
// floor and ceiling geometry grouped in chunks (MeshFilter + static MeshRenderer, so the
// renderer batches them; a MeshCollider each), the props and lamps of the rows, and one empty
// object per marker, named, tagged and textured as the description's legend says. Faces between two wall
// cells or towards nothing are never built. Called by the scene loader for a scene's "maze" key, and by code.
// Main thread; the result is active when it returns (unless desc.activate is false).
#pragma once

#include "engine/levels/maze_desc.h"

#include <vector>

namespace engine {

class Engine;
class Scene;
class GameObject;

struct MazeBuildResult {
  GameObject* root = nullptr;  // nullptr when the description is unusable (logged)
  std::vector<MazeMarker> markers;
  int wallFaces = 0;
  int floorCells = 0;
  int triangles = 0;       // all built geometry (walls, floors, ceilings, props)
  bool colliders = false;  // MeshColliders were added
};

MazeBuildResult buildMaze(Engine& engine, Scene& scene, const MazeDesc& desc);

// Registers MazeLevel, NavGeometrySource and DemoTracer (with the render and physics types they
// build on), and the scene loader's "maze" key.
void registerLevelTypes();

}  // namespace engine
