// Navigation figures:
//  - BM_Path/engine against BM_Path/raw: 1,000 seeded start/end pairs on the demo labyrinth,
//    through NavMesh::calculatePath and through raw Detour (findNearestPoly, findPath,
//    findStraightPath) on the same mesh. Target: engine <= 1.15x raw; BM_Path/engine reports
//    the ratio as its "vs_raw" counter.
//  - BM_Bake: the bake of the demo labyrinth and of a generated 12 x 12-room labyrinth (no cache).
//  - BM_CrowdUpdate/16 and /64: one navigation step of that many agents walking the generated
//    labyrinth to random destinations.
// The demo labyrinth is assets/scenes/demo_labyrinth.json, built by the level builder.
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/levels/maze_level.h"
#include "engine/nav/nav_geometry.h"
#include "engine/nav/nav_mesh.h"
#include "engine/nav/nav_mesh_agent.h"
#include "engine/nav/nav_mesh_builder.h"
#include "engine/nav/nav_mesh_data.h"
#include "engine/nav/nav_mesh_system.h"
#include "engine/physics/physics_world.h"
#include "engine/testing/world.h"

#include "nav_test_maze.h"

#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <random>

namespace {

using engine::Vector3;

// Start/end pairs per iteration. Both path benchmarks count this many items per pass and divide
// their time by iterations x kPairs, so the two figures stay comparable.
constexpr int kPairs = 1000;

// The demo labyrinth's rows as a box maze: walls are every wall character of the level builder.
navtest::TestMaze demoRowsAsBoxes(const std::vector<std::string>& rows) {
  navtest::TestMaze maze;
  // Each row is taken by value because its characters are rewritten below; the level's own rows
  // stay as loaded. For example "%.=#" becomes "#.##".
  for (std::string r : rows) {
    for (char& c : r)
      if (c == '%' || c == '=') c = '#';
    maze.rows.push_back(r);
  }
  return maze;
}

// A world with a baked mesh, and the maze it came from. nav points into the engine that world
// owns, so it is valid only as long as world is.
struct NavScene {
  std::unique_ptr<engine::testing::World> world;
  engine::NavMeshSystem* nav = nullptr;
  navtest::TestMaze maze;  // the rows, for picking points
  const char* source = "";
};

// Builds the world in a fixed order: types and systems first, then the level, then the bake that
// reads it. Returns null when a step fails, and each benchmark turns that into a skip. rooms
// matters only for the generated labyrinth.
std::unique_ptr<NavScene> makeScene(bool demo, int rooms = 12) {
  auto s = std::make_unique<NavScene>();
  engine::Log::setConsoleEnabled(false);
  s->world = std::make_unique<engine::testing::World>();
  engine::testing::World::registerTypes(&engine::registerPhysicsTypes);
  engine::testing::World::registerTypes(&engine::registerNavTypes);
  engine::installPhysics(s->world->engine());
  s->nav = &engine::installNav(s->world->engine());
  s->nav->setCacheDir({});
  // The benchmarks use the mesh as soon as this function returns, so the bake must not run on in
  // the background.
  s->nav->setBakeMode(engine::NavBakeMode::Synchronous);
  if (demo) {
    if (!s->world->loadScene("scenes/demo_labyrinth.json")) return nullptr;
    auto* level = s->world->engine().findObjectOfType<engine::MazeLevel>();
    if (!level) return nullptr;
    // The loaded scene supplies the demo's geometry; these rows serve only to pick points. In the
    // other branch the maze itself is built into the engine.
    s->maze = demoRowsAsBoxes(level->rows);
    s->source = "demo labyrinth (level builder)";
  } else {
    // The fixed seed gives the same labyrinth on each run, so bake and crowd figures can be
    // compared between runs.
    s->maze = navtest::generateLabyrinth(rooms, 7);
    navtest::buildTestMaze(s->world->engine(), s->maze);
    s->source = "generated labyrinth";
  }
  if (!s->nav->bakeNow("bench")) return nullptr;
  return s;
}

// Picks two random floor cells per pair and shifts each point off its centre. The same maze and
// seed give the same pairs, which is how pathRaw and pathEngine get identical work.
std::vector<std::pair<Vector3, Vector3>> seededPairs(const navtest::TestMaze& maze, unsigned seed) {
  std::vector<Vector3> cells = maze.floorCells();
  std::mt19937 rng(seed);
  // Shifts x and z by up to 1.2 and leaves the height alone: a centre at (10, 0, 6) with draws 0.5
  // and -1.0 gives (10.5, 0, 5).
  std::uniform_real_distribution<float> jitter(-1.2f, 1.2f);
  std::vector<std::pair<Vector3, Vector3>> pairs;
  for (int i = 0; i < kPairs; ++i) {
    Vector3 a = cells[rng() % cells.size()] + Vector3{jitter(rng), 0, jitter(rng)};
    Vector3 b = cells[rng() % cells.size()] + Vector3{jitter(rng), 0, jitter(rng)};
    pairs.push_back({a, b});
  }
  return pairs;
}

// Written by pathRaw and read by pathEngine. Zero means the raw benchmark has not run, for
// instance because a filter left it out.
double gRawSecondsPerPair = 0.0;

void pathRaw(benchmark::State& state) {
  auto scene = makeScene(true);
  if (!scene) return state.SkipWithError("the demo labyrinth did not bake");
  auto pairs = seededPairs(scene->maze, 1);
  dtNavMeshQuery* query = dtAllocNavMeshQuery();
  // The query is allocated and initialised outside the loop, so its pool of 8192 search nodes is
  // not part of the measured time.
  query->init(scene->nav->mesh()->detourMesh(), 8192);
  dtQueryFilter filter;
  // Accepts a polygon with any flag bit set; Detour still rejects one whose flags are all zero.
  filter.setIncludeFlags(0xffff);
  // Half sizes of the search box: a point snaps to a polygon within 2 units sideways and 4 units
  // up or down.
  const float extents[3] = {2.0f, 4.0f, 2.0f};
  // These sizes must match the limits passed to findPath and findStraightPath below: 2048
  // polygons, and 512 corners of three floats each. A larger limit would let Detour write past the
  // end.
  std::vector<dtPolyRef> polys(2048);
  std::vector<float> straight(512 * 3);
  int found = 0;
  auto started = std::chrono::steady_clock::now();
  for (auto _ : state) {
    // Reset on each pass, so the counter reports paths found among the 1,000 pairs and not a sum
    // over iterations.
    found = 0;
    for (const auto& [a, b] : pairs) {
      dtPolyRef startRef = 0, endRef = 0;
      float startPt[3], endPt[3];
      query->findNearestPoly(&a.x, extents, &filter, &startRef, startPt);
      query->findNearestPoly(&b.x, extents, &filter, &endRef, endPt);
      // A zero reference means no polygon lay within the box. The pair is dropped from found but
      // still counts as a processed item.
      if (!startRef || !endRef) continue;
      int npolys = 0;
      query->findPath(startRef, endRef, startPt, endPt, &filter, polys.data(), &npolys, 2048);
      // When the end cannot be reached, Detour returns a partial path to the closest polygon it
      // found. Comparing the last polygon with endRef drops those.
      if (npolys == 0 || polys[static_cast<size_t>(npolys - 1)] != endRef) continue;
      int n = 0;
      query->findStraightPath(startPt, endPt, polys.data(), npolys, straight.data(), nullptr, nullptr, &n,
                              512, 0);
      benchmark::DoNotOptimize(straight.data());
      found += n > 0;
    }
  }
  double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  // The library may call this function several times with growing iteration counts; the last call
  // leaves its figure here.
  gRawSecondsPerPair = seconds / static_cast<double>(state.iterations() * kPairs);
  dtFreeNavMeshQuery(query);
  state.SetItemsProcessed(state.iterations() * kPairs);
  state.counters["paths_found"] = found;
  state.SetLabel(scene->source);
}

void pathEngine(benchmark::State& state) {
  auto scene = makeScene(true);
  if (!scene) return state.SkipWithError("the demo labyrinth did not bake");
  auto pairs = seededPairs(scene->maze, 1);
  // One path object is reused for all pairs, as the raw run reuses its buffers.
  engine::NavMeshPath path;
  int found = 0;
  auto started = std::chrono::steady_clock::now();
  for (auto _ : state) {
    found = 0;
    for (const auto& [a, b] : pairs) {
      found += engine::NavMesh::calculatePath(a, b, engine::NavMesh::AllAreas, path);
      benchmark::DoNotOptimize(path.corners().data());
    }
  }
  double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  double perPair = seconds / static_cast<double>(state.iterations() * kPairs);
  state.SetItemsProcessed(state.iterations() * kPairs);
  state.counters["paths_found"] = found;
  // A ratio of the two per-pair times: 2.2 us here against 2.0 us raw gives 1.1. Without a raw
  // figure the counter is left out.
  if (gRawSecondsPerPair > 0.0) state.counters["vs_raw"] = perPair / gRawSecondsPerPair;
  state.SetLabel(scene->source);
}

void bake(benchmark::State& state, bool demo) {
  auto scene = makeScene(demo);
  if (!scene) return state.SkipWithError("the labyrinth did not bake");
  // Geometry is collected once before the loop, so only bakeNavMesh is timed.
  engine::NavGeometry geometry = engine::collectStaticGeometry(scene->world->engine());
  int polygons = 0;
  for (auto _ : state) {
    engine::NavBakeResult r = engine::bakeNavMesh(geometry, engine::NavBuildSettings{});
    polygons = r.polygons;
    benchmark::DoNotOptimize(r.data.data());
  }
  state.counters["triangles"] = geometry.triangleCount();
  state.counters["polygons"] = polygons;
  state.SetLabel(scene->source);
}

void crowdUpdate(benchmark::State& state) {
  const int agents = static_cast<int>(state.range(0));
  auto scene = makeScene(false, 12);
  if (!scene) return state.SkipWithError("the labyrinth did not bake");
  std::vector<Vector3> cells = scene->maze.floorCells();
  std::mt19937 rng(3);
  std::vector<engine::NavMeshAgent*> crowd;
  for (int i = 0; i < agents; ++i) {
    engine::GameObject* go = scene->world->create("Agent");
    go->transform().setPosition(cells[rng() % cells.size()]);
    auto* a = go->addComponent<engine::NavMeshAgent>();
    a->setDestination(cells[rng() % cells.size()]);
    crowd.push_back(a);
  }
  constexpr float kDt = 1.0f / 60.0f;
  // Thirty steps of 1/60 s are half a second of walking before timing starts.
  for (int i = 0; i < 30; ++i) scene->nav->navigate(kDt);  // paths found, everyone walking
  for (auto _ : state) {
    // Agents close to their goal get a new one, so the load does not fade as they arrive. This
    // check and the new requests are part of the measured time.
    for (engine::NavMeshAgent* a : crowd)
      if (a->remainingDistance() < 0.5f) a->setDestination(cells[rng() % cells.size()]);
    scene->nav->navigate(kDt);
  }
  state.SetItemsProcessed(state.iterations() * agents);
}

// The initialiser runs the registrations during static initialisation, before the benchmarks are
// started; the bool only gives it somewhere to run.
const bool registered = [] {
  // Raw first: the engine run reads its figure for the ratio.
  benchmark::RegisterBenchmark("BM_Path/raw", pathRaw)->Unit(benchmark::kMicrosecond);
  benchmark::RegisterBenchmark("BM_Path/engine", pathEngine)->Unit(benchmark::kMicrosecond);
  benchmark::RegisterBenchmark("BM_Bake/demo", bake, true)->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark("BM_Bake/labyrinth12x12", bake, false)->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark("BM_CrowdUpdate", crowdUpdate)
      ->Arg(16)
      ->Arg(64)
      ->Unit(benchmark::kMicrosecond);
  return true;
}();

}  // namespace
