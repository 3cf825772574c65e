// On the first level's real navigation mesh: a rescued hostage follows the player at a small
// distance and catches up after a 30 m sprint; the route line follows the navigation path to
// the exit around corners and goes off in its volume.
#include "mission_fixture.h"

#include "engine/nav/nav_mesh.h"
#include "engine/nav/nav_mesh_agent.h"
#include "engine/render/line_renderer.h"
#include "game/mission/hostage_ai_detection.h"
#include "game/mission/path_finding.h"

using namespace mission_test;
using engine::Vector3;

namespace {
const bool kRegistered = FirstLevel::registered();

float flatDistance(Vector3 a, Vector3 b) {
  a.y = b.y = 0;
  return Vector3::distance(a, b);
}
}  // namespace

TEST(HostageFollower, KeepsItsDistanceAndCatchesUpAfterThePlayerSprints30Metres) {
  FirstLevel level;
  HostageDetect& h = level.hostage(4);
  level.rescue(4);
  ASSERT_TRUE(h.aICharacterControl->enabled());
  auto* agent = h.aICharacterControl->Navagent();
  ASSERT_NE(agent, nullptr);
  const float gap = agent->stoppingDistance;

  // Sprint (9 m/s) along the walk towards the first hostage's corner of the labyrinth.
  engine::NavMeshPath path;
  ASSERT_TRUE(engine::NavMesh::calculatePath(level.player().transform().position(),
                                             FirstLevel::hostageSpot(1), engine::NavMesh::AllAreas, path));
  ASSERT_GT(path.length(), 30.0f);
  float run = 0.0f;
  const float step = 9.0f * level.w.frameTime();
  Vector3 at = path.corners().front();
  for (size_t c = 1; c < path.corners().size() && run < 30.0f; ++c) {
    Vector3 to = path.corners()[c];
    while (run < 30.0f && Vector3::distance(at, to) > step) {
      at = at + (to - at).normalized() * step;
      run += step;
      level.player().transform().setPosition(at);
      engine::Physics::syncTransforms();
      level.w.step();
    }
  }
  EXPECT_GT(flatDistance(h.transform().position(), at), gap + 3.0f) << "the sprint leaves the hostage behind";

  EXPECT_TRUE(
      level.w.stepUntil([&] { return flatDistance(h.transform().position(), at) < gap + 0.6f; }, 12.0f))
      << "the hostage catches up; it is " << flatDistance(h.transform().position(), at) << " m away";
  float closest = 1e9f;
  for (int i = 0; i < 180; ++i) {
    level.w.step();
    closest = std::min(closest, flatDistance(h.transform().position(), at));
  }
  EXPECT_GT(closest, gap - 0.6f) << "it stands off instead of walking into the player";
}

TEST(RouteLine, FollowsTheNavigationPathAroundCornersAndGoesOffInItsVolume) {
  FirstLevel level;
  auto* route = level.w.engine().findObjectOfType<PathFinding>();
  ASSERT_NE(route, nullptr);
  level.teleport({30, 0, 18});  // three turns from the exit
  route->EnableRoute();
  engine::LineRenderer& line = *route->lineRenderer;
  EXPECT_TRUE(line.enabled());

  engine::NavMeshPath path;
  ASSERT_TRUE(engine::NavMesh::calculatePath(level.player().transform().position(),
                                             route->destination->position(), engine::NavMesh::AllAreas,
                                             path));
  ASSERT_GE(path.corners().size(), 3u) << "the way to the exit turns corners";
  ASSERT_EQ(line.positionCount(), static_cast<int>(path.corners().size()));
  for (size_t i = 0; i < path.corners().size(); ++i) {
    Vector3 expected = path.corners()[i] + Vector3(0, 0.2f, 0);
    EXPECT_NEAR(Vector3::distance(line.positions[i], expected), 0.0f, 1e-4f) << "corner " << i;
  }

  // Updated every frame as the player moves; a missing destination freezes it.
  level.teleport({34, 0, 10});
  Vector3 first = line.positions.front();
  EXPECT_LT(flatDistance(first, {34, 0, 10}), 1.0f);
  route->destination = nullptr;
  level.teleport({26, 0, 26});
  EXPECT_EQ(line.positions.front().x, first.x);
  EXPECT_TRUE(line.enabled());

  level.teleport({42, 0, 6});
  EXPECT_FALSE(route->routeEnabled) << "the player entering its volume switches the route off";
  EXPECT_FALSE(line.enabled());
}
