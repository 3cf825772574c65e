// Figures of the largest shipped level (Level8, 26 x 24 cells: eleven placed enemies, the
// spawner ring, the random drops, the respawning enemy, hostages, devices and the great door):
//  - BM_LargestLevelFrame: one whole headless frame with every module (behaviours, routines,
//    animators, physics, the crowd, UI) while the player crosses the level cell by cell, so
//    soldiers aim, skeletons patrol and chase, the ring spawns around the player. Target:
//    <= 0.8 ms per frame on one core.
//  - BM_LargestLevelFirstLoad: loading the level into a fresh engine with nothing cached, so the
//    navigation mesh is baked.
//  - BM_LargestLevelLoadAgain: loading it again in the same engine (the respawn path): the mesh
//    comes from the cache. Target: <= 0.2 x the first load; the counter `vs_first` is the ratio.
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/levels/maze_level.h"
#include "engine/nav/nav_mesh_system.h"
#include "engine/physics/physics.h"
#include "engine/testing/world.h"
#include "game/game_types.h"
#include "game/player/player_manager.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <random>

namespace {

constexpr const char* kLevel = "Level8";

void prepare() {
  engine::Log::setConsoleEnabled(false);
  engine::testing::World::registerTypes(&registerGameTypes);
}

int liveEnemies(engine::Engine& e) {
  return static_cast<int>(e.findGameObjectsWithTag("Enemy").size() +
                          e.findGameObjectsWithTag("Enemy Skeleton").size());
}

double secondsOf(const std::function<bool()>& load, bool& ok) {
  const auto t0 = std::chrono::steady_clock::now();
  ok = load();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

void largestLevelFrame(benchmark::State& state) {
  prepare();
  engine::testing::World w;
  if (!w.loadScene(kLevel)) return state.SkipWithError("Level8 did not load");
  auto* maze = w.engine().findObjectOfType<engine::MazeLevel>();
  if (!maze) return state.SkipWithError("Level8 has no labyrinth");
  std::vector<engine::Vector3> cells;
  for (int r = 0; r < maze->rowCount(); ++r)
    for (int c = 0; c < maze->columnCount(); ++c)
      if (maze->isWalkable(c, r)) cells.push_back(maze->cellCenter(c, r));
  engine::Transform& player = w.find("Player")->transform();
  std::mt19937 rng(8);
  int frame = 0;
  auto move = [&] {
    // The player is kept alive and turns up in another cell every 2 s: the enemies near it
    // engage, re-path and re-aim, and the ring keeps spawning around it.
    PlayerManager::Instance->currentPlayerHealth = 100.0f;
    if (++frame % 120 == 0) {
      const engine::Vector3 p = cells[rng() % cells.size()];
      player.setPosition({p.x, 1.0f, p.z});
      engine::Physics::syncTransforms();
    }
  };
  // Walk through the ring's trigger first, then settle for three seconds.
  if (engine::GameObject* trigger = w.find("Enemy Ring Trigger")) {
    const engine::Vector3 p = trigger->transform().position();
    player.setPosition({p.x, 1.0f, p.z});
    engine::Physics::syncTransforms();
  }
  for (int i = 0; i < 180; ++i) move(), w.step();
  for (auto _ : state) {
    move();
    w.step();
  }
  state.counters["enemies"] = liveEnemies(w.engine());
  state.SetItemsProcessed(state.iterations());
}

void largestLevelFirstLoad(benchmark::State& state) {
  prepare();
  for (auto _ : state) {
    engine::testing::World w;  // a fresh data folder and engine: nothing cached
    bool ok = false;
    state.SetIterationTime(secondsOf([&] { return w.loadScene(kLevel); }, ok));
    auto* nav = engine::NavMeshSystem::of(&w.engine());
    if (!ok || !nav || nav->lastBake().source != engine::NavBakeSource::Baked)
      return state.SkipWithError("Level8 did not load with a freshly baked mesh");
  }
}

void largestLevelLoadAgain(benchmark::State& state) {
  prepare();
  engine::testing::World w;
  bool ok = false;
  const double first = secondsOf([&] { return w.loadScene(kLevel); }, ok);
  if (!ok) return state.SkipWithError("Level8 did not load");
  double total = 0.0;
  for (auto _ : state) {
    const double t = secondsOf([&] { return w.loadScene(kLevel); }, ok);
    state.SetIterationTime(t);
    total += t;
    auto* nav = engine::NavMeshSystem::of(&w.engine());
    if (!ok || !nav || nav->lastBake().source == engine::NavBakeSource::Baked)
      return state.SkipWithError("the second load baked again instead of using the cache");
  }
  state.counters["first_ms"] = first * 1000.0;
  state.counters["vs_first"] = total / static_cast<double>(state.iterations()) / first;
}

}  // namespace

BENCHMARK(largestLevelFrame)->Name("BM_LargestLevelFrame")->Unit(benchmark::kMillisecond);
BENCHMARK(largestLevelFirstLoad)
    ->Name("BM_LargestLevelFirstLoad")
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(largestLevelLoadAgain)
    ->Name("BM_LargestLevelLoadAgain")
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
