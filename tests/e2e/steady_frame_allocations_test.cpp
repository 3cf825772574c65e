// A steady frame of the first level allocates nothing on the heap. The level is loaded
// headless with the player standing at the start and left to settle for 120 frames; then 600
// frames are counted with a replacement allocator (engine/testing/allocation_counter.h). On
// failure the report lists the call stacks that allocated, most frequent first.
//
// In these frames the enemies patrol, chase and face the player, the HUD refreshes its labels,
// the health bar regenerates, the physics steps and the interface takes pointers, but the
// enemies hold their fire. The second test lets them fire: shots and bursts come from object
// pools filled at level start, and it checks what a shot still allocates.
#include "engine/core/engine.h"
#include "engine/core/object_pool.h"
#include "engine/core/scene.h"
#include "engine/platform/application.h"
#include "engine/testing/allocation_counter.h"
#include "engine/testing/world.h"
#include "game/enemies/enemy_ai.h"
#include "game/game_types.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

using engine::testing::AllocationCounter;
using engine::testing::AllocationOwner;

namespace {

constexpr int kSettleFrames = 120;
constexpr int kCountedFrames = 600;

void loadFirstLevel(engine::testing::World& w) {
  engine::Application::configure({.headless = true});
  ASSERT_TRUE(w.loadScene(2));
  ASSERT_EQ(w.engine().activeScene().name(), "Level1");
}

void registerTypes() {
  engine::testing::World::registerEngineTypes();  // the game's types derive from them
  engine::testing::World::registerTypes(&registerGameTypes);
}

void printFigure(const char* what, const AllocationCounter& counter) {
  std::printf("allocations over %d %s frames: %llu (%.2f per frame, %llu bytes)\n", kCountedFrames, what,
              static_cast<unsigned long long>(counter.count()), counter.count() / double(kCountedFrames),
              static_cast<unsigned long long>(counter.bytes()));
}

}  // namespace

TEST(SteadyFrameAllocations, AHeadlessFrameOfTheFirstLevelAllocatesNothing) {
  registerTypes();
  engine::testing::World w;
  loadFirstLevel(w);
  std::vector<EnemyAI*> enemies = w.engine().findObjectsOfType<EnemyAI>();
  ASSERT_FALSE(enemies.empty());
  for (EnemyAI* e : enemies) e->alreadyAttacked = true;  // hold fire; nothing resets it
  w.step(kSettleFrames);

  AllocationCounter counter;
  counter.start();
  w.step(kCountedFrames);
  counter.stop();

  ASSERT_EQ(w.engine().activeScene().name(), "Level1") << "the level did not stay steady";
  printFigure("steady headless", counter);
  EXPECT_EQ(counter.count(), 0u) << counter.report(AllocationOwner::Ours, 12);
}

// With the enemies firing, the shots, their bursts, the player's hit flash and the enemies'
// attack timers make nothing new once the pools are warm: no object copied, no coroutine frame
// or routine task, no scheduled call, no particle list grown. What is left is the physics
// module registering a parked ball's body and colliders again and reporting its contacts
// (about 15 allocations a shot); the figure and those call sites are printed.
TEST(SteadyFrameAllocations, AFightOfTheFirstLevelMakesNoObjectsRoutinesOrScheduledCalls) {
  registerTypes();
  engine::testing::World w;
  loadFirstLevel(w);
  std::vector<EnemyAI*> enemies = w.engine().findObjectsOfType<EnemyAI>();
  ASSERT_FALSE(enemies.empty());
  const engine::GameObject* shotPrefab = enemies.front()->projectile.get();
  ASSERT_NE(shotPrefab, nullptr);
  engine::ObjectPool& shots = w.engine().context().get<engine::ObjectPools>().of(*shotPrefab);
  w.step(kSettleFrames);
  const size_t shotsBefore = shots.spawnCount();

  AllocationCounter counter;
  counter.start();
  w.step(kCountedFrames);
  counter.stop();

  ASSERT_EQ(w.engine().activeScene().name(), "Level1") << "the level did not stay steady";
  EXPECT_GE(shots.spawnCount(), shotsBefore + 3) << "the enemies did not fire in the counted frames";
  printFigure("headless (enemies firing)", counter);
  const std::string report = counter.report(AllocationOwner::Ours, 40);
  std::fputs(report.c_str(), stdout);
  for (const char* site : {"Engine::instantiate", "cloneTree", "routine_detail", "Engine::startRoutine",
                           "scheduleInvoke", "boundCall", "methodKey", "ParticleSystem::spawn"})
    EXPECT_EQ(report.find(site), std::string::npos) << "a shot allocates in " << site;
}
