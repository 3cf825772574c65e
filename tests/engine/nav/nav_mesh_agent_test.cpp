// Agents walking the test labyrinths: arriving, stopping, waiting for the mesh, passing each
// other, turning, being switched off and moved.
#include "engine/nav/nav_mesh_agent.h"

#include "engine/nav/nav_mesh.h"

#include "nav_test_maze.h"
#include "nav_test_world.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace {

using engine::NavMesh;
using engine::NavMeshAgent;
using engine::NavMeshPath;
using engine::Vector3;
using navtest::TestMaze;

// A hall with a block in the middle: from A to B the walk turns around the block.
const TestMaze kHall{{
    "###########",
    "#A........#",
    "#.........#",
    "#...###...#",
    "#...###..B#",
    "#.........#",
    "###########",
}};

// A corridor one cell (4 m) wide, with L and R at its ends.
const TestMaze kCorridor{{
    "##########",
    "#L......R#",
    "##########",
}};

// Leaves height out, so that a mesh surface slightly above or below the marker does not count
// against an arrival tolerance of a few centimetres.
float flatDistance(const Vector3& a, const Vector3& b) {
  return Vector3::distance({a.x, 0, a.z}, {b.x, 0, b.z});
}

// Each test gets a new world with navigation installed but no mesh. Most call build() first; those
// that build or bake by themselves must set maze_ before they use at().
class NavMeshAgents : public ::testing::Test {
 protected:
  // Keeps a copy of the maze for at() and the wall checks. The colliders have to be in the world
  // before bakeNow(), since the mesh is made from them.
  void build(const TestMaze& maze) {
    maze_ = maze;
    navtest::buildTestMaze(world.engine(), maze);
    ASSERT_TRUE(nav.bakeNow("agents"));
  }
  // The result of find() is dereferenced unchecked, so the symbol must occur in the current maze_.
  Vector3 at(char symbol) const { return *maze_.find(symbol); }
  // The object is placed before the agent is added, so the agent starts out where the test wants
  // it and not at the origin.
  NavMeshAgent* spawnAgent(const Vector3& position, const char* name = "Walker") {
    engine::GameObject* go = world.create(name);
    go->transform().setPosition(position);
    return go->addComponent<NavMeshAgent>();
  }
  // Metres left to walk from the agent to `target`, by the mesh.
  float walkDistance(const NavMeshAgent& agent, const Vector3& target) {
    NavMeshPath path;
    // Searches from the object's real position, which makes the result independent of the agent's
    // own remainingDistance(). EXPECT is used because gtest's ASSERT macros cannot be used in a
    // function that returns a value.
    EXPECT_TRUE(NavMesh::calculatePath(agent.transform().position(), target, NavMesh::AllAreas, path));
    return path.length();
  }

  engine::testing::World world;
  // Must stay declared after world, because members are initialised in declaration order and this
  // one installs navigation into it.
  engine::NavMeshSystem& nav = navtest::installNavigation(world);
  TestMaze maze_;
};

// Runs the same walk with three stopping distances and measures by a fresh path search how far
// from B the agent came to rest.
TEST_F(NavMeshAgents, AnAgentArrivesAndStopsWithinItsStoppingDistance) {
  build(kHall);
  for (float stopping : {0.0f, 1.5f, 4.0f}) {
    SCOPED_TRACE(stopping);
    NavMeshAgent* agent = spawnAgent(at('A'));
    agent->stoppingDistance = stopping;
    ASSERT_TRUE(agent->setDestination(at('B')));
    // An agent without a path reports a remaining distance of 0, which would pass for an arrival,
    // so the wait first asks whether the search is over.
    ASSERT_TRUE(world.stepUntil(
        [&] { return !agent->pathPending() && agent->remainingDistance() <= stopping; }, 30.0f));
    // The condition above can be met while the agent is still braking. Two seconds let it settle,
    // and the next one shows whether it still creeps.
    world.stepSeconds(2.0f);
    Vector3 settled = agent->transform().position();
    world.stepSeconds(1.0f);
    EXPECT_LT(Vector3::distance(settled, agent->transform().position()), 0.01f) << "it stands still";
    EXPECT_LT(agent->velocity().magnitude(), 0.01f);
    float left = walkDistance(*agent, at('B'));
    EXPECT_LE(left, stopping + 0.1f);
    // With a stopping distance of 4 the walk left must lie between 3.5 and 4.1 m. With 0 only the
    // upper bound means anything, as a length is never below -0.5.
    EXPECT_GE(left, stopping - 0.5f) << "it does not walk on past its stopping distance";
    // Arriving does not clear the path.
    EXPECT_TRUE(agent->hasPath());
    engine::destroy(agent->gameObject());
    // The step lets the destruction take effect before the next round spawns its agent on the same
    // spot.
    world.step();
  }
}

// Compares the distance left with a path searched separately at the start, then follows it down on
// every check of the wait.
TEST_F(NavMeshAgents, RemainingDistanceFallsAlongThePathToZero) {
  build(kHall);
  NavMeshAgent* agent = spawnAgent(at('A'));
  EXPECT_EQ(agent->remainingDistance(), 0.0f) << "no destination yet";
  NavMeshPath path;
  ASSERT_TRUE(NavMesh::calculatePath(at('A'), at('B'), NavMesh::AllAreas, path));
  ASSERT_TRUE(agent->setDestination(at('B')));
  world.step();
  ASSERT_FALSE(agent->pathPending()) << "a path across one hall is found in a frame";
  EXPECT_NEAR(agent->remainingDistance(), path.length(), 0.3f);

  // Both values are carried from one call of the predicate to the next, so each check compares
  // with the one before it and not with the start.
  float previous = agent->remainingDistance();
  float peakSpeed = 0.0f;
  ASSERT_TRUE(world.stepUntil(
      [&] {
        float now = agent->remainingDistance();
        // The 2 cm of slack is granted per check, for small corrections along the way.
        EXPECT_LE(now, previous + 0.02f) << "the distance left never grows on the way";
        previous = now;
        peakSpeed = std::max(peakSpeed, agent->velocity().magnitude());
        return now < 0.01f;
      },
      30.0f));
  // The agent must have reached its set speed at some point and must not have gone more than 0.1
  // m/s beyond it.
  EXPECT_NEAR(peakSpeed, agent->speed, 0.1f);
  EXPECT_LT(flatDistance(agent->transform().position(), at('B')), 0.05f);
}

// The hall has few turns. A generated labyrinth checks that the distance left counts the whole
// winding walk, far beyond the next few corners.
TEST_F(NavMeshAgents, RemainingDistanceFollowsTheWholeWalkThroughALabyrinth) {
  const TestMaze labyrinth = navtest::generateLabyrinth(5, 11);
  build(labyrinth);
  const Vector3 start = labyrinth.cellCenter(1, 1);
  const Vector3 goal = labyrinth.cellCenter(9, 9);
  NavMeshAgent* agent = spawnAgent(start);
  ASSERT_TRUE(agent->setDestination(goal));
  world.step();
  int checks = 0;
  bool arrived = world.stepUntil(
      [&] {
        // A fresh search on every 30th frame is enough to catch a drift and keeps the test quick.
        // Frames with a pending search are left out, since the agent has no settled distance then.
        if (world.engine().time().frameCount % 30 == 0 && !agent->pathPending()) {
          // Against a path searched afresh from where the agent is now.
          float fresh = walkDistance(*agent, goal);
          // The tolerance is 3 % of the walk left but at least 0.3 m: 60 m allows 1.8 m, and below
          // 10 m the fixed 0.3 m takes over.
          EXPECT_NEAR(agent->remainingDistance(), fresh, std::max(0.3f, fresh * 0.03f));
          ++checks;
        }
        return agent->remainingDistance() < 0.05f;
      },
      120.0f);
  EXPECT_TRUE(arrived);
  // Proves that the comparison really ran. The predicate would also pass without a single check if
  // the walk ended early or the search stayed pending.
  EXPECT_GT(checks, 10);
}

// An agent accepts a destination it cannot reach and walks to the nearest point it can, whereas
// NavMesh::calculatePath() fails for a sealed room.
TEST_F(NavMeshAgents, ADestinationInASealedRoomEndsAsCloseAsTheFloorGoes) {
  const TestMaze sealed{{
      "#########",
      "#A......#",
      "#...###.#",
      "#...#R#.#",
      "#...###.#",
      "#########",
  }};
  build(sealed);
  NavMeshAgent* agent = spawnAgent(at('A'));
  // R lies on floor of its own inside the walls, so it is a valid point on the mesh with no way to
  // it.
  ASSERT_TRUE(agent->setDestination(at('R')));
  ASSERT_TRUE(
      world.stepUntil([&] { return !agent->pathPending() && agent->remainingDistance() < 0.05f; }, 30.0f));
  const Vector3 stand = agent->transform().position();
  // The sum in the message is 6.4 m, so the bound leaves 0.6 m of slack.
  EXPECT_LT(flatDistance(stand, at('R')), 7.0f)
      << "by the room: 2 m to its wall, 4 m of wall, 0.4 m of clearance";
  // It stays there: the distance left does not jump back up, and it does not wander.
  for (int frame = 0; frame < 180; ++frame) {
    world.step();
    // The limit is twice the 0.05 m that ended the wait, so small corrections pass but a new path
    // to somewhere else does not.
    ASSERT_LT(agent->remainingDistance(), 0.1f) << "frame " << frame;
  }
  EXPECT_LT(flatDistance(agent->transform().position(), stand), 0.05f);
}

TEST_F(NavMeshAgents, ABadDestinationIsRefusedAndTheOldOneKept) {
  build(kHall);
  NavMeshAgent* agent = spawnAgent(at('A'));
  ASSERT_TRUE(agent->setDestination(at('B')));
  // The agent has to be under way, so that a refused destination has a walk in progress that it
  // could disturb.
  world.stepSeconds(0.5f);
  for (Vector3 bad : {Vector3{NAN, 0, 0}, Vector3{0, INFINITY, 0}, Vector3{-100, 0, -100}}) {
    EXPECT_FALSE(agent->setDestination(bad));
    EXPECT_EQ(agent->destination(), at('B'));
  }
  // Only the NaN and the infinite point are reported this way. The third is an ordinary point with
  // no mesh near it and is refused without this message.
  EXPECT_EQ(world.log().countContaining("not a number"), 2);
  // Goes beyond the destination field: the walk itself must have survived the three refusals.
  EXPECT_TRUE(
      world.stepUntil([&] { return flatDistance(agent->transform().position(), at('B')) < 0.05f; }, 30.0f));
}

// Switching off has to stop the agent at once and take it off the mesh; switching on again must
// not bring the old walk back.
TEST_F(NavMeshAgents, ADisabledAgentStaysPutAndLeavesTheCrowd) {
  build(kHall);
  NavMeshAgent* agent = spawnAgent(at('A'));
  ASSERT_TRUE(agent->setDestination(at('B')));
  world.stepSeconds(0.5f);
  ASSERT_GT(agent->velocity().magnitude(), 0.5f) << "it was walking";

  agent->setEnabled(false);
  // Taken before any frame is stepped and compared exactly below, so not even a short braking
  // glide is allowed.
  const Vector3 stoppedAt = agent->transform().position();
  world.stepSeconds(3.0f);
  EXPECT_EQ(agent->transform().position(), stoppedAt);
  EXPECT_EQ(agent->velocity(), Vector3::zero());
  EXPECT_FALSE(agent->isOnNavMesh());
  EXPECT_FALSE(agent->setDestination(at('B')));

  // Switched on again it has forgotten the old walk, and takes a new one.
  agent->setEnabled(true);
  // A full second without a new destination: an agent that remembered B would have moved well over
  // the centimetre allowed here.
  world.stepSeconds(1.0f);
  EXPECT_LT(Vector3::distance(agent->transform().position(), stoppedAt), 0.01f);
  EXPECT_FALSE(agent->hasPath());
  ASSERT_TRUE(agent->setDestination(at('B')));
  EXPECT_TRUE(world.stepUntil([&] { return agent->remainingDistance() < 0.05f; }, 30.0f));
}

TEST_F(NavMeshAgents, AStoppedAgentHoldsItsPathUntilItGoesOn) {
  build(kHall);
  NavMeshAgent* agent = spawnAgent(at('A'));
  ASSERT_TRUE(agent->setDestination(at('B')));
  world.stepSeconds(1.0f);
  agent->isStopped = true;
  world.stepSeconds(1.5f);  // 3.5 m/s brakes at 8 m/s² in under half a second
  // Recorded after the braking time, so any later movement is creep and not the last of the
  // slowing down.
  const Vector3 held = agent->transform().position();
  world.stepSeconds(1.0f);
  EXPECT_LT(Vector3::distance(held, agent->transform().position()), 0.01f);
  EXPECT_LT(agent->velocity().magnitude(), 0.01f);
  EXPECT_TRUE(agent->hasPath());
  // More than a metre left shows that the agent was halted on the way and had not simply arrived.
  EXPECT_GT(agent->remainingDistance(), 1.0f);

  // Clearing the flag is enough to resume; no destination is set again.
  agent->isStopped = false;
  EXPECT_TRUE(world.stepUntil([&] { return agent->remainingDistance() < 0.05f; }, 30.0f));
}

// Splits the two jobs: the agent plans and reports a velocity, while the test moves the object and
// the agent must follow it.
TEST_F(NavMeshAgents, WithoutUpdatePositionAMotorMovesTheObjectByTheDesiredVelocity) {
  build(kHall);
  NavMeshAgent* agent = spawnAgent(at('A'));
  agent->updatePosition = false;
  agent->updateRotation = false;
  ASSERT_TRUE(agent->setDestination(at('B')));
  // Two frames give the agent time to find its path and pick up speed, while the object must
  // remain exactly where it was.
  world.step(2);
  EXPECT_EQ(agent->transform().position(), at('A')) << "the agent leaves the object where it is";
  EXPECT_GT(agent->desiredVelocity().magnitude(), 1.0f);
  // A motor that walks the object by the agent's desired velocity, as a character motor does.
  bool arrived = world.stepUntil(
      [&] {
        engine::Transform& t = agent->transform();
        t.setPosition(t.position() + agent->desiredVelocity() * world.frameTime());
        // The agent's own idea of its position must stay near the object, or its velocity would
        // steer from the wrong place.
        EXPECT_LT(flatDistance(agent->nextPosition(), t.position()), 0.2f) << "the agent keeps to the object";
        return agent->remainingDistance() <= 0.1f;
      },
      30.0f);
  EXPECT_TRUE(arrived);
  // Looser than for an agent that moves itself, because the motor's loop ends as soon as 0.1 m is
  // left.
  EXPECT_LT(flatDistance(agent->transform().position(), at('B')), 0.3f);
}

// Two agents swap ends, so they meet head-on and each has to give way without being pushed into a
// wall.
TEST_F(NavMeshAgents, AgentsPassEachOtherInACorridor) {
  build(kCorridor);
  NavMeshAgent* left = spawnAgent(at('L'), "Left");
  NavMeshAgent* right = spawnAgent(at('R'), "Right");
  ASSERT_TRUE(left->setDestination(at('R')));
  ASSERT_TRUE(right->setDestination(at('L')));
  float closest = 1e9f;
  bool bothThere = world.stepUntil(
      [&] {
        // The minimum is gathered over the whole walk, since the agents are nearest for only a
        // moment as they pass.
        closest =
            std::min(closest, flatDistance(left->transform().position(), right->transform().position()));
        EXPECT_GT(maze_.distanceToWall(left->transform().position()), 0.25f);
        EXPECT_GT(maze_.distanceToWall(right->transform().position()), 0.25f);
        // Both must be at their ends at the same check, so one that is pushed away again after
        // arriving does not count.
        return flatDistance(left->transform().position(), at('R')) < 0.1f &&
               flatDistance(right->transform().position(), at('L')) < 0.1f;
      },
      30.0f);
  EXPECT_TRUE(bothThere);
  // Two radii of 0.4 m put the centres 0.8 m apart when the agents touch; the bound allows 0.2 m
  // of overlap while they squeeze past.
  EXPECT_GT(closest, 0.6f) << "two 0.4 m agents keep out of each other";
}

// Does without build() because that bakes before it returns. Here the agent and its destination
// must exist before there is a mesh.
TEST_F(NavMeshAgents, AnAgentWaitsForAMeshBakingInTheBackground) {
  navtest::buildTestMaze(world.engine(), kHall);
  maze_ = kHall;
  NavMeshAgent* agent = spawnAgent(at('A'));
  EXPECT_TRUE(agent->setDestination(at('B'))) << "the destination is kept for when the mesh is there";
  EXPECT_TRUE(agent->pathPending());

  nav.bakeInBackground("background");
  // No frame is stepped between starting the bake and these checks, so the result cannot have been
  // taken in yet, however fast the bake is.
  EXPECT_TRUE(nav.isBaking());
  EXPECT_FALSE(NavMesh::isReady()) << "a finished bake is only taken in on the main thread";
  EXPECT_TRUE(agent->pathPending());
  EXPECT_EQ(agent->transform().position(), at('A'));

  // Blocks until the bake is done and also takes the mesh in: the checks below expect it, and the
  // agent standing on it, without another frame.
  nav.waitForBake();
  EXPECT_FALSE(nav.isBaking());
  ASSERT_TRUE(NavMesh::isReady());
  EXPECT_EQ(nav.lastBake().source, engine::NavBakeSource::Baked);
  EXPECT_TRUE(agent->isOnNavMesh());
  // The destination given before the bake is picked up by itself.
  EXPECT_TRUE(world.stepUntil([&] { return agent->remainingDistance() < 0.05f; }, 30.0f));
}

TEST_F(NavMeshAgents, ANewerBakeReplacesOneStillRunning) {
  // The hall object is kept so that its colliders can be removed before the second bake collects
  // its geometry.
  engine::GameObject* hall = navtest::buildTestMaze(world.engine(), kHall);
  nav.bakeInBackground("hall");
  // The level changes (a scene switch) before the first bake is done.
  world.engine().destroyImmediate(hall);
  navtest::buildTestMaze(world.engine(), kCorridor);
  maze_ = kCorridor;
  nav.bakeInBackground("corridor");
  nav.waitForBake();
  ASSERT_TRUE(NavMesh::isReady());
  NavMeshPath path;
  EXPECT_TRUE(NavMesh::calculatePath(at('L'), at('R'), NavMesh::AllAreas, path)) << "the corridor's mesh";
  // Looks up A and B in kHall directly, because at() now reads the corridor.
  EXPECT_FALSE(NavMesh::calculatePath(*kHall.find('A'), *kHall.find('B'), NavMesh::AllAreas, path))
      << "the hall's mesh was dropped";
  // Gives a late result of the first bake some frames in which it could wrongly replace the
  // corridor's mesh.
  world.step(3);
  EXPECT_TRUE(NavMesh::calculatePath(at('L'), at('R'), NavMesh::AllAreas, path)) << "and stays dropped";
  // A bake still running when the world ends is waited for, not left behind.
  nav.bakeInBackground("again");
}

// Needs no mesh, as only the loaded fields are read. The comparisons are exact, so every number
// must arrive as the float nearest to the one in the JSON.
TEST_F(NavMeshAgents, SceneDataSetsTheAgentsFields) {
  ASSERT_TRUE(world.loadSceneJson(R"({"objects": [{"name": "Enemy", "components": [
      {"type": "NavMeshAgent", "speed": 5.5, "angularSpeed": 360, "acceleration": 12, "stoppingDistance": 2,
       "radius": 0.3, "height": 1.6, "baseOffset": 0.1, "autoBraking": false, "updatePosition": false,
       "updateRotation": false, "isStopped": true}]}]})"));
  NavMeshAgent* agent = world.find("Enemy")->getComponent<NavMeshAgent>();
  ASSERT_NE(agent, nullptr);
  EXPECT_EQ(agent->speed, 5.5f);
  EXPECT_EQ(agent->angularSpeed, 360.0f);
  EXPECT_EQ(agent->acceleration, 12.0f);
  EXPECT_EQ(agent->stoppingDistance, 2.0f);
  EXPECT_EQ(agent->radius, 0.3f);
  EXPECT_EQ(agent->height, 1.6f);
  EXPECT_EQ(agent->baseOffset, 0.1f);
  EXPECT_FALSE(agent->autoBraking);
  EXPECT_FALSE(agent->updatePosition);
  EXPECT_FALSE(agent->updateRotation);
  EXPECT_TRUE(agent->isStopped);
}

TEST_F(NavMeshAgents, ALoadedSceneIsBakedAtOnceInHeadlessRuns) {
  navtest::buildTestMaze(world.engine(), kHall);
  maze_ = kHall;
  nav.setBakeMode(engine::NavBakeMode::Auto);
  // Calls the hook by hand, because the maze was built in code and no scene file was loaded.
  nav.sceneLoaded(world.engine().activeScene());
  // With neither waitForBake() nor a frame in between, the mesh can only be ready if the bake ran
  // inside sceneLoaded().
  EXPECT_FALSE(nav.isBaking());
  EXPECT_TRUE(NavMesh::isReady());
}

TEST_F(NavMeshAgents, UpdateRotationDecidesWhetherTheAgentTurnsTheObject) {
  build(kHall);
  for (bool rotate : {true, false}) {
    SCOPED_TRACE(rotate);
    NavMeshAgent* agent = spawnAgent(at('A'));
    agent->updateRotation = rotate;
    // Three cells of 4 m along the open top row, so the walk is straight and its direction is
    // known.
    ASSERT_TRUE(agent->setDestination(at('A') + Vector3{12, 0, 0}));  // due east
    world.stepSeconds(1.5f);
    const Vector3 forward = agent->transform().forward();
    if (rotate)
      EXPECT_GT(forward.x, 0.95f) << "facing its walk";
    else
      EXPECT_EQ(forward, Vector3::forward()) << "the object's own rotation is left alone";
    // Without this check the second round would also pass for an agent that never set off.
    EXPECT_GT(agent->transform().position().x, at('A').x + 2.0f) << "it walks either way";
    engine::destroy(agent->gameObject());
    world.step();
  }
}

TEST_F(NavMeshAgents, AMovedAgentCarriesOnFromWhereItWasPut) {
  build(kHall);
  // The lower left corner of the hall, on open floor and away from the straight way between A and
  // B.
  const Vector3 elsewhere = kHall.cellCenter(1, 5);
  struct Case {
    const char* what;
    // A plain function pointer is enough, as the lambdas capture nothing and get the agent and the
    // point passed in.
    void (*move)(NavMeshAgent&, const Vector3&);
  };
  const Case cases[] = {
      {"warp", [](NavMeshAgent& a, const Vector3& p) { EXPECT_TRUE(a.warp(p)); }},
      {"the object moved by game code",
       [](NavMeshAgent& a, const Vector3& p) { a.transform().setPosition(p); }},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    NavMeshAgent* agent = spawnAgent(at('A'));
    ASSERT_TRUE(agent->setDestination(at('B')));
    world.stepSeconds(0.5f);
    k.move(*agent, elsewhere);
    world.step();
    // One frame of walking is allowed for; being pulled back to the old place is not.
    EXPECT_LT(flatDistance(agent->transform().position(), elsewhere), 0.2f);
    // No destination is set after the move, so the agent must find its way to B from the new place
    // by itself.
    EXPECT_TRUE(
        world.stepUntil([&] { return flatDistance(agent->transform().position(), at('B')) < 0.05f; }, 30.0f));
    engine::destroy(agent->gameObject());
    world.step();
  }
  NavMeshAgent* agent = spawnAgent(at('A'));
  // A refused warp must leave the object exactly where it was.
  EXPECT_FALSE(agent->warp({-100, 0, -100})) << "no mesh out there";
  EXPECT_EQ(agent->transform().position(), at('A'));
}

TEST_F(NavMeshAgents, AnAgentOffTheMeshStaysAndSaysSo) {
  build(kHall);
  NavMeshAgent* agent = spawnAgent({-50, 0, -50});
  world.step(3);
  EXPECT_FALSE(agent->isOnNavMesh());
  EXPECT_FALSE(agent->setDestination(at('B')));
  EXPECT_EQ(agent->transform().position(), Vector3(-50, 0, -50));
  // Three frames and a refused destination give one message in all, so the warning is not repeated
  // every frame.
  EXPECT_EQ(world.log().countContaining("is not on the navigation mesh"), 1);
}

}  // namespace
