// Enemy AI figures, on a generated 12 x 12-room labyrinth (4 m cells) with a baked navmesh:
//  - BM_EnemyFrame: one whole headless frame of 64 enemies — 24 skeletons (animator controller
//    with their state behaviours, events, ragdoll hit zones, gait sync, blade trigger), 20
//    soldiers (aim, line-of-fire ray every frame, shots and trails) and 20 detection walkers
//    (chasing the player on the navmesh, attacking on their timer) — with the player moving from
//    cell to cell. It covers behaviours, routines, animators, physics and the crowd. Target:
//    <= 1.5 ms per frame on one core.
//  - BM_RawCrowdUpdate: dtCrowd::update alone for 64 agents with the same radius, speed and
//    mesh, walking to random cells — the floor the frame rests on. Both run in one process, so
//    the two figures come from the same machine state.
#include "engine/anim/animator.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/nav/nav_mesh_data.h"
#include "engine/nav/nav_mesh_system.h"
#include "engine/physics/physics_world.h"
#include "engine/testing/world.h"
#include "game/enemies/enemy_types.h"
#include "game/enemies/player_detection.h"
#include "game/game_types.h"
#include "game/player/player_health_types.h"
#include "game/player/player_manager.h"
#include "game/shop/shop_types.h"

#include "nav_test_maze.h"

#include <DetourCrowd.h>
#include <benchmark/benchmark.h>
#include <fmt/format.h>

#include <memory>
#include <random>
#include <string>

namespace {

using engine::Vector3;

constexpr int kSkeletons = 24;
constexpr int kSoldiers = 20;
constexpr int kWalkers = 20;
constexpr float kDt = 1.0f / 60.0f;

void registerEverything() {
  registerGameTypes();
  registerEnemyTypes();
  registerShopTypes();
  registerPlayerHealthTypes();
}

struct AiScene {
  std::unique_ptr<engine::testing::World> world;
  engine::NavMeshSystem* nav = nullptr;
  navtest::TestMaze maze;
  std::vector<Vector3> cells;
};

std::unique_ptr<AiScene> makeScene() {
  engine::Log::setConsoleEnabled(false);
  auto s = std::make_unique<AiScene>();
  engine::testing::World::registerTypes(&registerEverything);
  s->world = std::make_unique<engine::testing::World>();
  s->maze = navtest::generateLabyrinth(12, 7);
  s->cells = s->maze.floorCells();
  std::mt19937 rng(5);
  auto cell = [&] { return s->cells[rng() % s->cells.size()]; };

  const Vector3 start = cell();
  std::string objects = fmt::format(
      R"({{ "id": "player", "name": "Player", "tag": "Player", "transform": {{ "position": [{}, 0.92, {}] }},
      "components": [ {{ "type": "CharacterController", "radius": 0.4, "height": 1.8 }},
        {{ "type": "AudioSource", "playOnAwake": false }},
        {{ "type": "PlayerManager", "reGenerate": 0, "maximumPlayerHealth": 100000000, "healthBar": {{ "ref": "hud/HealthBar" }} }} ] }},
    {{ "id": "hud", "name": "HUD", "components": [ {{ "type": "Canvas" }} ], "children": [
      {{ "name": "HealthBar", "components": [ {{ "type": "RectTransform" }}, {{ "type": "Slider", "maxValue": 1 }},
                                          {{ "type": "HealthBar", "slider": {{ "ref": "hud/HealthBar" }} }} ] }} ] }})",
      start.x, start.z);
  std::string waypoints;
  for (int i = 0; i < 12; ++i) {
    const Vector3 p = cell();
    waypoints += fmt::format(R"({}{{ "name": "W{}", "transform": {{ "position": [{}, 0, {}] }} }})",
                             i ? "," : "", i, p.x, p.z);
  }
  objects += R"(, { "name": "Route", "tag": "WayPoints", "children": [ )" + waypoints + " ] }";
  for (int i = 0; i < kSkeletons; ++i) {
    const Vector3 p = cell();
    objects += fmt::format(
        R"(, {{ "prefab": "prefabs/enemies/melee_enemy.json", "transform": {{ "position": [{}, 0, {}] }},
        "overrides": {{ "EnemyAutoDespawn": {{ "maxDistance": 100000, "maxIdleTime": 100000 }} }} }})",
        p.x, p.z);
  }
  for (int i = 0; i < kSoldiers; ++i) {
    const Vector3 p = cell();
    objects += fmt::format(
        R"(, {{ "prefab": "prefabs/enemies/soldier.json", "transform": {{ "position": [{}, 1.35, {}] }},
        "overrides": {{ "EnemyAutoDespawn": {{ "maxDistance": 100000, "maxIdleTime": 100000 }} }} }})",
        p.x, p.z);
  }
  for (int i = 0; i < kWalkers; ++i) {
    const Vector3 p = cell();
    objects +=
        fmt::format(R"(, {{ "id": "walker{0}", "name": "Walker", "transform": {{ "position": [{1}, 0, {2}] }},
        "components": [ {{ "type": "NavMeshAgent", "speed": 3, "radius": 0.35, "stoppingDistance": 1.5 }},
          {{ "type": "SphereCollider", "isTrigger": true, "radius": 6 }},
          {{ "type": "PlayerDetection", "player": {{ "ref": "player" }} }},
          {{ "type": "EnemyMovement" }}, {{ "type": "EnemyShooting", "animator": {{ "ref": "walker{0}" }} }},
          {{ "type": "Animator", "controller": "anim/ranged_enemy.controller.json" }} ] }})",
                    i, p.x, p.z);
  }
  if (!s->world->loadSceneJson(R"({ "objects": [ )" + objects + " ] }", "ai_bench")) return nullptr;
  navtest::buildTestMaze(s->world->engine(), s->maze);
  s->nav = engine::NavMeshSystem::of(&s->world->engine());
  if (!s->nav || !s->nav->bakeNow("ai_bench")) return nullptr;
  // The walkers have heard of the player: they chase and attack from the first frame.
  engine::Transform& player = s->world->find("Player")->transform();
  for (PlayerDetection* d : s->world->engine().findObjectsOfType<PlayerDetection>()) d->raiseOnPlayer(player);
  return s;
}

int countLiveEnemies(engine::Engine& e) {
  int n = 0;
  for (engine::GameObject* go : e.liveObjects(false))
    if (go->name() == "MeleeEnemy" || go->name() == "SoldierEnemy" || go->name() == "Walker") ++n;
  return n;
}

void enemyFrame(benchmark::State& state) {
  auto scene = makeScene();
  if (!scene) return state.SkipWithError("the labyrinth scene did not load or bake");
  engine::testing::World& w = *scene->world;
  engine::Transform& player = w.find("Player")->transform();
  std::mt19937 rng(9);
  int frame = 0;
  auto movePlayer = [&] {
    // Every 2 s the player turns up in another cell: the chasers re-path, the soldiers re-aim.
    if (++frame % 120 == 0) {
      const Vector3 p = scene->cells[rng() % scene->cells.size()];
      player.setPosition({p.x, 0.92f, p.z});
    }
  };
  for (int i = 0; i < 180; ++i) {  // settle: agents placed, skeletons patrolling or chasing
    movePlayer();
    w.step();
  }
  for (auto _ : state) {
    movePlayer();
    w.step();
  }
  state.counters["enemies"] = countLiveEnemies(w.engine());
  // Proof that they fought: the player's health lost per second of game time (soldiers' shots
  // and walkers' attacks; skeletons within reach add their blades).
  const float lost = 100000000.0f - w.find("Player")->getComponent<PlayerManager>()->currentPlayerHealth;
  state.counters["hp_lost_per_s"] = lost / (static_cast<float>(frame) * kDt);
  int active = 0;
  for (engine::Animator* a : w.engine().findObjectsOfType<engine::Animator>())
    if (a->gameObject().name() == "MeleeEnemy" && a->currentStateName() != "Idle") ++active;
  state.counters["skeletons_moving"] = active;
  state.SetItemsProcessed(state.iterations());
}

void rawCrowdUpdate(benchmark::State& state) {
  auto scene = makeScene();
  if (!scene) return state.SkipWithError("the labyrinth scene did not load or bake");
  const int agents = kSkeletons + kSoldiers + kWalkers;
  dtCrowd* crowd = dtAllocCrowd();
  crowd->init(agents, 0.5f, scene->nav->mesh()->detourMesh());
  const dtNavMeshQuery* query = crowd->getNavMeshQuery();
  const dtQueryFilter* filter = crowd->getFilter(0);
  const float extents[3] = {2.0f, 2.0f, 2.0f};
  std::mt19937 rng(3);
  auto nearest = [&](const Vector3& p, dtPolyRef& ref, float* out) {
    query->findNearestPoly(&p.x, extents, filter, &ref, out);
  };
  dtCrowdAgentParams params{};
  params.radius = 0.35f;
  params.height = 1.8f;
  params.maxAcceleration = 8.0f;
  params.maxSpeed = 3.0f;
  params.collisionQueryRange = params.radius * 12.0f;
  params.pathOptimizationRange = params.radius * 30.0f;
  params.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO |
                       DT_CROWD_OBSTACLE_AVOIDANCE | DT_CROWD_SEPARATION;
  params.separationWeight = 2.0f;
  std::vector<int> ids;
  for (int i = 0; i < agents; ++i) {
    dtPolyRef ref = 0;
    float pos[3];
    nearest(scene->cells[rng() % scene->cells.size()], ref, pos);
    ids.push_back(crowd->addAgent(pos, &params));
  }
  auto retarget = [&](int id) {
    dtPolyRef ref = 0;
    float pos[3];
    nearest(scene->cells[rng() % scene->cells.size()], ref, pos);
    if (ref) crowd->requestMoveTarget(id, ref, pos);
  };
  for (int id : ids) retarget(id);
  for (int i = 0; i < 30; ++i) crowd->update(kDt, nullptr);
  int frame = 0;
  for (auto _ : state) {
    // As often as the game's chasers get a new destination (every frame for a few of them).
    retarget(ids[static_cast<size_t>(frame++ % agents)]);
    crowd->update(kDt, nullptr);
  }
  dtFreeCrowd(crowd);
  state.counters["agents"] = agents;
}

const bool registered = [] {
  benchmark::RegisterBenchmark("BM_EnemyFrame/64", enemyFrame)->Unit(benchmark::kMicrosecond);
  benchmark::RegisterBenchmark("BM_RawCrowdUpdate/64", rawCrowdUpdate)->Unit(benchmark::kMicrosecond);
  return true;
}();

}  // namespace
