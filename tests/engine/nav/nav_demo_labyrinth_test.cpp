// The navmesh of the demo labyrinth built by the level builder (its wall, floor and ceiling
// meshes with their MeshColliders, its crates and barrels): every place a level marks can be
// walked to from the player's start, and paths keep off the walls.
#include "engine/levels/demo_labyrinth.h"
#include "engine/levels/maze_builder.h"
#include "engine/levels/maze_desc.h"
#include "engine/nav/nav_mesh.h"

#include "nav_test_world.h"

#include <gtest/gtest.h>

namespace {

using engine::NavMesh;
using engine::NavMeshPath;
using engine::Vector3;

TEST(NavMeshOnTheDemoLabyrinth, EveryMarkedPlaceCanBeWalkedToFromThePlayerStart) {
  engine::testing::World world;
  engine::NavMeshSystem& nav = navtest::installNavigation(world);
  engine::testing::World::registerTypes(&engine::registerLevelTypes);
  engine::DemoLabyrinth demo = engine::buildDemoLabyrinth(world.engine());
  ASSERT_TRUE(demo.maze.colliders) << "the level builder made no colliders";
  ASSERT_TRUE(nav.bakeNow("DemoLabyrinth"));

  const auto& rows = engine::demoLabyrinthRows();
  std::optional<Vector3> start;
  for (const auto& m : demo.maze.markers)
    if (m.symbol == 'P') start = m.position;
  ASSERT_TRUE(start);
  int checked = 0;
  for (const auto& m : demo.maze.markers) {
    if (m.symbol != 'E' && m.symbol != 'H' && m.symbol != 'X' && m.symbol != 'A') continue;
    SCOPED_TRACE(std::string(1, m.symbol));
    NavMeshPath path;
    ASSERT_TRUE(NavMesh::calculatePath(*start, m.position, NavMesh::AllAreas, path));
    EXPECT_LT(Vector3::distance(path.corners().back(), m.position), 0.3f);
    // No corner of the walk lies in a wall cell.
    for (const Vector3& c : path.corners()) {
      int column = static_cast<int>(c.x / 4.0f);
      int row = static_cast<int>(rows.size()) - 1 - static_cast<int>(c.z / 4.0f);
      ASSERT_GE(row, 0);
      EXPECT_FALSE(engine::isMazeWall(engine::mazeCellOf(rows[static_cast<size_t>(row)][static_cast<size_t>(column)])))
          << "corner at " << c.x << ", " << c.z;
    }
    ++checked;
  }
  EXPECT_GE(checked, 4);
}

}  // namespace
