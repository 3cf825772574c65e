// Path and point queries on baked test labyrinths.
#include "engine/nav/nav_mesh.h"
#include "engine/nav/nav_mesh_agent.h"

#include "nav_test_maze.h"
#include "nav_test_world.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using engine::NavMesh;
using engine::NavMeshPath;
using engine::NavMeshPathStatus;
using engine::Vector3;
using navtest::TestMaze;

// S and G are split by a wall that is open only at the bottom; R is a room sealed on all sides.
const TestMaze kMaze{{
    "###########",
    "#S..#..G..#",
    "#...#.....#",
    "#...#.###.#",
    "#.....#R#.#",
    "#A....###.#",
    "###########",
}};

// Bakes kMaze anew for every test. The queries are static and take no world, so they work on the
// navigation that this fixture has installed.
class NavMeshQueries : public ::testing::Test {
 protected:
  void SetUp() override {
    navtest::buildTestMaze(world.engine(), kMaze);
    ASSERT_TRUE(nav.bakeNow("queries"));
  }
  // The symbol must occur in kMaze, since the result of find() is not checked.
  Vector3 at(char symbol) const { return *kMaze.find(symbol); }

  engine::testing::World world;
  // Initialised after world and before SetUp() runs, so navigation is in place when the maze is
  // baked.
  engine::NavMeshSystem& nav = navtest::installNavigation(world);
};

TEST_F(NavMeshQueries, APathGoesAroundWallsFromStartToEnd) {
  NavMeshPath path;
  ASSERT_TRUE(NavMesh::calculatePath(at('S'), at('G'), NavMesh::AllAreas, path));
  EXPECT_EQ(path.status(), NavMeshPathStatus::Complete);
  const auto& c = path.corners();
  // Start and end are two corners, so three is the least a path with a turn can have.
  ASSERT_GE(c.size(), 3u) << "the wall is in the way, so the path must turn";
  EXPECT_NEAR(c.front().x, at('S').x, 0.01f);
  EXPECT_NEAR(c.front().z, at('S').z, 0.01f);
  EXPECT_NEAR(c.back().x, at('G').x, 0.01f);
  EXPECT_NEAR(c.back().z, at('G').z, 0.01f);
  for (const Vector3& p : c) EXPECT_NEAR(p.y, 0.0f, 0.25f) << "corners lie on the floor";
  // S and G are six cells of 4 m apart, 24 m in a straight line. The walk has to go down to the
  // gap in the wall and up again, so it must exceed 32 m.
  EXPECT_GT(path.length(), Vector3::distance(at('S'), at('G')) + 8.0f);
  // Walked segment by segment, the path keeps clear of every wall: by the walker's 0.4 m radius
  // less what the simplified outline may stray from the voxels (1.3 cells of 0.2 m).
  for (size_t i = 1; i < c.size(); ++i)
    for (float t = 0.0f; t <= 1.0f; t += 0.02f) {
      // Steps of 2 % put the samples 0.24 m apart on a 12 m segment, close enough to notice a cut
      // corner that the end points would not show.
      Vector3 p = Vector3::lerp(c[i - 1], c[i], t);
      ASSERT_GT(kMaze.distanceToWall(p), 0.4f - 0.26f)
          << "segment " << i << " passes a wall at " << p.x << ", " << p.z;
    }
}

// One path object goes through all the cases, so a query that clears or half fills it before
// failing is caught.
TEST_F(NavMeshQueries, FailedQueriesLeaveThePathAsItWas) {
  NavMeshPath path;
  ASSERT_TRUE(NavMesh::calculatePath(at('S'), at('A'), NavMesh::AllAreas, path));
  // A copy, not a reference, because it has to outlast whatever the failing queries do to the
  // path.
  const std::vector<Vector3> before = path.corners();

  struct Case {
    const char* what;
    Vector3 from, to;
    int mask;
  };
  const Case cases[] = {
      {"into the sealed room", at('S'), at('R'), NavMesh::AllAreas},
      {"out of the sealed room", at('R'), at('S'), NavMesh::AllAreas},
      {"with no area in the mask", at('S'), at('G'), 0},
      {"from far above the level", at('S') + Vector3{0, 50, 0}, at('G'), NavMesh::AllAreas},
      {"to far outside the level", at('S'), Vector3{-100, 0, -100}, NavMesh::AllAreas},
      {"from a point that is not a number", Vector3{NAN, 0, 0}, at('G'), NavMesh::AllAreas},
      {"to infinity", at('S'), Vector3{INFINITY, 0, 0}, NavMesh::AllAreas},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    EXPECT_FALSE(NavMesh::calculatePath(k.from, k.to, k.mask, path));
    EXPECT_EQ(path.corners(), before);
    // The status still belongs to the good search at the top, so a failure shows only in the
    // returned false.
    EXPECT_EQ(path.status(), NavMeshPathStatus::Complete);
  }
}

TEST_F(NavMeshQueries, SamplePositionFindsTheFloorWithinReach) {
  // Two metres east of A is the border between two open cells, well away from the walls.
  const Vector3 open = at('A') + Vector3{2, 0, 0};
  // From here it is 2 m to the face of the wall and about 0.4 m more to where the mesh begins. A
  // reach of 1 m therefore finds nothing and 4 m does.
  const Vector3 wallCentre = kMaze.cellCenter(4, 2) + Vector3{0, 0.5f, 0};
  struct Case {
    const char* what;
    Vector3 point;
    float maxDistance;
    int mask;
    bool found;
  };
  const Case cases[] = {
      {"a metre above open floor", open + Vector3{0, 1, 0}, 1.5f, NavMesh::AllAreas, true},
      {"above the floor but out of reach", open + Vector3{0, 1, 0}, 0.5f, NavMesh::AllAreas, false},
      {"inside a wall, out of reach", wallCentre, 1.0f, NavMesh::AllAreas, false},
      {"inside a wall, with the floor beside it in reach", wallCentre, 4.0f, NavMesh::AllAreas, true},
      {"with no area in the mask", open, 1.0f, 0, false},
      {"with no distance", open, 0.0f, NavMesh::AllAreas, false},
      {"at a point that is not a number", Vector3{NAN, 0, 0}, 1.0f, NavMesh::AllAreas, false},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    auto hit = NavMesh::samplePosition(k.point, k.maxDistance, k.mask);
    // Fatal on a mismatch, so the checks below only run on an answer of the expected kind; a
    // rightly empty one is skipped.
    ASSERT_EQ(hit.has_value(), k.found);
    if (!hit) continue;
    EXPECT_NEAR(hit->position.y, 0.0f, 0.25f);
    EXPECT_LE(hit->distance, k.maxDistance);
    // The distance is measured in three dimensions from the point asked about, height included.
    EXPECT_NEAR(hit->distance, Vector3::distance(hit->position, k.point), 1e-4f);
    EXPECT_GT(kMaze.distanceToWall(hit->position), 0.3f);
    // The query passes every area, but the hit names just the one it was found on, as a single
    // bit.
    EXPECT_EQ(hit->mask, 1);
  }
}

// Goes from no bake at all, through a bake with nothing to work on, to the same bake with an agent
// waiting, all in one world.
TEST(NavMeshWithoutAMesh, QueriesFindNothingAndASceneWithoutCollidersBakesNothing) {
  engine::testing::World world;
  engine::NavMeshSystem& nav = navtest::installNavigation(world);
  NavMeshPath path;
  EXPECT_FALSE(NavMesh::isReady());
  EXPECT_FALSE(NavMesh::calculatePath({0, 0, 0}, {4, 0, 0}, NavMesh::AllAreas, path));
  // A path that was never filled reads as invalid, and the failed query has not changed that.
  EXPECT_EQ(path.status(), NavMeshPathStatus::Invalid);
  EXPECT_FALSE(NavMesh::samplePosition({0, 0, 0}, 10.0f, NavMesh::AllAreas));

  // A menu has nothing to walk on and nobody who wants to: that is no news.
  EXPECT_FALSE(nav.bakeNow("menu"));
  EXPECT_EQ(world.log().countContaining("No navmesh"), 0);
  EXPECT_FALSE(NavMesh::isReady());
  EXPECT_EQ(nav.lastBake().source, engine::NavBakeSource::None);
  // With an agent waiting it is worth a warning.
  world.create("Walker")->addComponent<engine::NavMeshAgent>();
  // The scene has no colliders this time either. Only the agent is new, and it turns the silent
  // failure into a logged one.
  EXPECT_FALSE(nav.bakeNow("empty"));
  EXPECT_EQ(world.log().countContaining("No navmesh for 'empty': the scene has no static colliders"), 1);
}

TEST(NavMeshWithoutNavigation, QueriesLogOnceAndFindNothing) {
  engine::testing::World world;
  // Without this guard the test would fail in a world that comes with navigation, where the
  // message it waits for has no reason to appear.
  if (engine::NavMeshSystem::of(&world.engine())) GTEST_SKIP() << "this world installs navigation itself";
  NavMeshPath path;
  EXPECT_FALSE(NavMesh::calculatePath({0, 0, 0}, {4, 0, 0}, NavMesh::AllAreas, path));
  EXPECT_FALSE(NavMesh::samplePosition({0, 0, 0}, 1.0f, NavMesh::AllAreas));
  // Two different queries were made, so the message is shared between them and not logged once for
  // each.
  EXPECT_EQ(world.log().countContaining("call installNav()"), 1);
}

}  // namespace
