// The navmesh of the demo labyrinth (assets/scenes/demo_labyrinth.json) built by the level
// builder (its wall, floor and ceiling meshes with their MeshColliders, its crates and
// barrels): every place a level marks can be walked to from the player's start, and paths keep
// off the walls.
#include "engine/core/engine.h"
#include "engine/levels/maze_level.h"
#include "engine/nav/nav_mesh.h"
#include "engine/physics/mesh_collider.h"

#include "nav_test_world.h"

#include <gtest/gtest.h>

namespace {

using engine::NavMesh;
using engine::NavMeshPath;
using engine::Vector3;

TEST(NavMeshOnTheDemoLabyrinth, EveryMarkedPlaceCanBeWalkedToFromThePlayerStart) {
  engine::testing::World world;
  engine::NavMeshSystem& nav = navtest::installNavigation(world);
  ASSERT_TRUE(world.loadScene("scenes/demo_labyrinth.json"));
  auto* level = world.engine().findObjectOfType<engine::MazeLevel>();
  ASSERT_NE(level, nullptr);
  ASSERT_FALSE(world.engine().findObjectsOfType<engine::MeshCollider>().empty())
      << "the level builder made no colliders";
  ASSERT_TRUE(nav.bakeNow("DemoLabyrinth"));

  std::vector<engine::MazeMarker> markers = level->allMarkers();
  std::optional<Vector3> start;
  for (const auto& m : markers)
    if (m.symbol == 'P') start = m.position;
  ASSERT_TRUE(start);
  int checked = 0;
  for (const auto& m : markers) {
    if (m.symbol != 'E' && m.symbol != 'H' && m.symbol != 'X' && m.symbol != 'A') continue;
    SCOPED_TRACE(std::string(1, m.symbol));
    NavMeshPath path;
    ASSERT_TRUE(NavMesh::calculatePath(*start, m.position, NavMesh::AllAreas, path));
    EXPECT_LT(Vector3::distance(path.corners().back(), m.position), 0.3f);
    // No corner of the walk lies in a wall cell.
    for (const Vector3& c : path.corners()) {
      int column = 0, row = 0;
      ASSERT_TRUE(level->worldToCell(c, column, row)) << "corner at " << c.x << ", " << c.z;
      EXPECT_NE(level->cell(column, row), engine::MazeCell::Wall) << "corner at " << c.x << ", " << c.z;
    }
    ++checked;
  }
  EXPECT_GE(checked, 4);
}

}  // namespace
