// A steady frame of the first level allocates nothing on the heap. The level is loaded
// headless with the player standing at the start and left to settle for 120 frames; then 600
// frames are counted with a replacement allocator (engine/testing/allocation_counter.h). On
// failure the report lists the call stacks that allocated, most frequent first.
//
// In these frames the enemies patrol, chase and face the player, the HUD refreshes its labels,
// the health bar regenerates, the physics steps and the interface takes pointers, but the
// enemies hold their fire: a shot instantiates a projectile and its burst, and making objects
// allocates by nature (until projectiles are pooled). The disabled test below prints the
// figure with the enemies firing (run with --gtest_also_run_disabled_tests).
#include "engine/core/engine.h"
#include "engine/core/scene.h"
#include "engine/platform/application.h"
#include "engine/testing/allocation_counter.h"
#include "engine/testing/world.h"
#include "game/enemies/enemy_ai.h"
#include "game/game_types.h"

#include <gtest/gtest.h>

#include <cstdio>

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

TEST(SteadyFrameAllocations, DISABLED_FigureWithTheEnemiesFiring) {
  registerTypes();
  engine::testing::World w;
  loadFirstLevel(w);
  w.step(kSettleFrames);
  AllocationCounter counter;
  counter.start();
  w.step(kCountedFrames);
  counter.stop();
  printFigure("headless (enemies firing)", counter);
  std::fputs(counter.report(AllocationOwner::Ours, 6).c_str(), stdout);
}
