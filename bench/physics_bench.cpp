// Physics costs on a labyrinth like the game's: 2,000 static wall boxes on a floor.
//   BM_Raycast/engine  Physics::raycast, 20 m random rays (the guns' and enemies' query)
//   BM_Raycast/raw     Bullet's rayTest with its closest-hit callback on the same world
//   BM_Raycast/ratio   both interleaved in one loop; the counter engine_over_raw is the ratio
//   BM_CharacterMove   one move() each for 100 walking capsules (one physics step's worth)
//   BM_PhysicsStep     one physics step of that world at rest (syncing 2,100 colliders)
//   BM_ContactPass/N   the contact pass after a step (pairs, enter and exit events) on N
//                      dynamic crates packed side by side on a floor (about 2N touching pairs,
//                      4 points each): /enter with every pair new, as when a pile lands or a
//                      level loads, /steady with every pair touching since the last step
#include "engine/core/core_types.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/character_controller.h"
#include "engine/physics/physics.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/world_impl.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <memory>
#include <random>
#include <vector>

namespace {

using namespace engine;

constexpr int kCells = 40;  // 40 x 40 cells of 4 m
constexpr float kCell = 4.0f;
constexpr int kWalls = 2000;
constexpr int kRays = 4096;
constexpr int kCapsules = 100;

struct Ray {
  Vector3 origin;
  Vector3 direction;
};

struct Labyrinth {
  std::unique_ptr<Engine> engine;
  PhysicsWorld* world = nullptr;
  std::vector<Ray> rays;
  std::vector<CharacterController*> capsules;
  std::vector<Vector3> headings;

  Labyrinth() {
    Log::setConsoleEnabled(false);
    registerCoreTypes();
    registerPhysicsTypes();
    engine = std::make_unique<Engine>(EngineConfig{.headless = true, .fixedDeltaTime = 0.02f});
    world = &installPhysics(*engine);
    std::mt19937 rng(7);
    const float size = kCells * kCell;
    GameObject* floor = engine->createGameObject("Floor");
    floor->transform().setPosition({size * 0.5f, -0.5f, size * 0.5f});
    floor->addComponent<BoxCollider>()->size = {size, 1, size};
    // Walls on the cell edges, picked at random from every possible edge.
    std::vector<std::pair<int, int>> edges;  // (cell index, 0 = west edge / 1 = south edge)
    for (int i = 0; i < kCells * kCells; ++i) {
      edges.push_back({i, 0});
      edges.push_back({i, 1});
    }
    std::shuffle(edges.begin(), edges.end(), rng);
    for (int w = 0; w < kWalls; ++w) {
      auto [cell, side] = edges[static_cast<size_t>(w)];
      float cx = static_cast<float>(cell % kCells) * kCell;
      float cz = static_cast<float>(cell / kCells) * kCell;
      GameObject* go = engine->createGameObject("Wall");
      go->setTag("Walls");
      auto* box = go->addComponent<BoxCollider>();
      if (side == 0) {
        go->transform().setPosition({cx, 1.5f, cz + kCell * 0.5f});
        box->size = {0.3f, 3.0f, kCell};
      } else {
        go->transform().setPosition({cx + kCell * 0.5f, 1.5f, cz});
        box->size = {kCell, 3.0f, 0.3f};
      }
    }
    std::uniform_real_distribution<float> pos(0.0f, size), height(0.3f, 2.7f), angle(0.0f, 6.2831853f),
        pitch(-0.3f, 0.3f);
    for (int i = 0; i < kRays; ++i) {
      float a = angle(rng), p = pitch(rng);
      rays.push_back({{pos(rng), height(rng), pos(rng)},
                      {std::cos(a) * std::cos(p), std::sin(p), std::sin(a) * std::cos(p)}});
    }
    for (int i = 0; i < kCapsules; ++i) {
      GameObject* go = engine->createGameObject("Walker");
      auto* cc = go->addComponent<CharacterController>();
      cc->radius = 0.4f;
      cc->height = 1.8f;
      int cell = static_cast<int>(rng() % (kCells * kCells));
      go->transform().setPosition({(static_cast<float>(cell % kCells) + 0.5f) * kCell, 0.98f,
                                   (static_cast<float>(cell / kCells) + 0.5f) * kCell});
      capsules.push_back(cc);
      float a = angle(rng);
      headings.push_back({std::cos(a), 0.0f, std::sin(a)});
    }
    engine->tick(0.02f);
  }
};

Labyrinth& labyrinth() {
  static Labyrinth l;
  return l;
}

void rawRay(PhysicsWorld& w, const Ray& r) {
  btVector3 from = physics_detail::toBt(r.origin);
  btVector3 to = physics_detail::toBt(r.origin + r.direction * 20.0f);
  btCollisionWorld::ClosestRayResultCallback cb(from, to);
  cb.m_collisionFilterGroup = physics_detail::kQuery;
  w.impl().world.rayTest(from, to, cb);
  benchmark::DoNotOptimize(cb.m_closestHitFraction);
}

void engineRay(const Ray& r) {
  RaycastHit hit;
  bool found = Physics::raycast(r.origin, r.direction, hit, 20.0f);
  benchmark::DoNotOptimize(found);
  benchmark::DoNotOptimize(hit.distance);
}

void BM_RaycastEngine(benchmark::State& state) {
  Labyrinth& l = labyrinth();
  size_t i = 0;
  for (auto _ : state) engineRay(l.rays[i++ & (kRays - 1)]);
  state.SetItemsProcessed(state.iterations());
}

void BM_RaycastRaw(benchmark::State& state) {
  Labyrinth& l = labyrinth();
  size_t i = 0;
  for (auto _ : state) rawRay(*l.world, l.rays[i++ & (kRays - 1)]);
  state.SetItemsProcessed(state.iterations());
}

void BM_RaycastRatio(benchmark::State& state) {
  Labyrinth& l = labyrinth();
  using Clock = std::chrono::steady_clock;
  double engineSeconds = 0, rawSeconds = 0;
  size_t i = 0;
  for (auto _ : state) {
    // The same 256 rays each way, alternating, so both see the same caches and clock.
    size_t first = i;
    auto t0 = Clock::now();
    for (int k = 0; k < 256; ++k) rawRay(*l.world, l.rays[i++ & (kRays - 1)]);
    auto t1 = Clock::now();
    i = first;
    for (int k = 0; k < 256; ++k) engineRay(l.rays[i++ & (kRays - 1)]);
    auto t2 = Clock::now();
    rawSeconds += std::chrono::duration<double>(t1 - t0).count();
    engineSeconds += std::chrono::duration<double>(t2 - t1).count();
    state.SetIterationTime(std::chrono::duration<double>(t2 - t1).count());
  }
  state.counters["engine_over_raw"] = rawSeconds > 0 ? engineSeconds / rawSeconds : 0.0;
  state.SetItemsProcessed(state.iterations() * 256);
}

void BM_CharacterMove(benchmark::State& state) {
  Labyrinth& l = labyrinth();
  std::mt19937 rng(3);
  std::uniform_real_distribution<float> angle(0.0f, 6.2831853f);
  int frame = 0;
  for (auto _ : state) {
    for (size_t c = 0; c < l.capsules.size(); ++c) {
      // Walk at 5 m/s, turning now and then, pressed to the ground like the player.
      if ((frame + static_cast<int>(c)) % 50 == 0) {
        float a = angle(rng);
        l.headings[c] = {std::cos(a), 0.0f, std::sin(a)};
      }
      Vector3 v = l.headings[c] * 5.0f + Vector3{0, -10.0f, 0};
      benchmark::DoNotOptimize(l.capsules[c]->move(v * 0.02f));
    }
    ++frame;
  }
  state.SetItemsProcessed(state.iterations() * kCapsules);
}

void BM_PhysicsStep(benchmark::State& state) {
  Labyrinth& l = labyrinth();
  for (auto _ : state) l.world->physicsStep(0.02f);
}

// Crates of 1 m in a square, side by side on a floor, settled: every crate touches the floor
// and its neighbours, so the pass sees many manifolds with several points each.
struct CratePile {
  std::unique_ptr<Engine> engine;
  PhysicsWorld* world = nullptr;
  size_t pairs = 0;

  explicit CratePile(int count) {
    Log::setConsoleEnabled(false);
    registerCoreTypes();
    registerPhysicsTypes();
    engine = std::make_unique<Engine>(EngineConfig{.headless = true, .fixedDeltaTime = 0.02f});
    world = &installPhysics(*engine);
    int side = static_cast<int>(std::ceil(std::sqrt(static_cast<float>(count))));
    GameObject* floor = engine->createGameObject("Floor");
    floor->transform().setPosition({side * 0.5f, -0.5f, side * 0.5f});
    floor->addComponent<BoxCollider>()->size = {side + 2.0f, 1, side + 2.0f};
    for (int i = 0; i < count; ++i) {
      GameObject* go = engine->createGameObject("Crate");
      go->transform().setPosition({(i % side) + 0.5f, 0.5f, (i / side) + 0.5f});
      go->addComponent<BoxCollider>();
      go->addComponent<Rigidbody>();
    }
    for (int i = 0; i < 30; ++i) world->physicsStep(0.02f);
    pairs = world->impl().pairs.size();
  }
};

void BM_ContactPass(benchmark::State& state, bool enter) {
  CratePile pile(static_cast<int>(state.range(0)));
  PhysicsWorld::Impl& w = pile.world->impl();
  for (auto _ : state) {
    if (enter) w.pairs.clear();
    w.collectEvents();
    benchmark::DoNotOptimize(w.events.size());
  }
  state.counters["pairs"] = static_cast<double>(pile.pairs);
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(pile.pairs));
}

BENCHMARK(BM_RaycastEngine)->Name("BM_Raycast/engine");
BENCHMARK(BM_RaycastRaw)->Name("BM_Raycast/raw");
BENCHMARK(BM_RaycastRatio)->Name("BM_Raycast/ratio")->UseManualTime();
BENCHMARK(BM_CharacterMove)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PhysicsStep)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_ContactPass, enter, true)->Arg(100)->Arg(400)->Arg(1600)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_ContactPass, steady, false)
    ->Arg(100)
    ->Arg(400)
    ->Arg(1600)
    ->Unit(benchmark::kMicrosecond);

}  // namespace
