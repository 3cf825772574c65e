/*
 * Pins the order of calls within a frame and over the life of a behaviour: creation, start,
 * enabling, destruction and fixed steps. Systems and probes append to one shared journal, which
 * the tests compare with an exact list, while the probes' counters serve where only the number of
 * calls matters. The fixture empties the journal before each test, and tests clear it again after
 * their set-up so that only the calls of interest remain.
 */
#include "engine/testing/world.h"
#include "probes.h"

#include <gtest/gtest.h>

using engine::testing::World;
using probes::journal;
using probes::Probe;

namespace {

// Writes to the same journal as the probes, so one list shows how the system steps and the
// behaviour calls interleave.
class OrderSystem : public engine::EngineSystem {
 public:
  void beginFrame() override { journal().push_back("system.beginFrame"); }
  void physicsStep(float) override { journal().push_back("system.physicsStep"); }
  void animate(float) override { journal().push_back("system.animate"); }
  void navigate(float) override { journal().push_back("system.navigate"); }
  void endFrame() override { journal().push_back("system.endFrame"); }
};

class RoutineProbe : public Probe {
 public:
  engine::Routine Run() {
    note("routine.begin");
    co_await engine::nextFrame();
    note("routine.resumed");
  }
  void start() override {
    // The base call keeps the "start" entry and the count; the routine must come after it for the
    // expected order to hold.
    Probe::start();
    startRoutine(Run());
  }
};

struct Fixture : ::testing::Test {
  // The journal outlives a single test, so entries of the previous one would otherwise break the
  // exact comparisons.
  void SetUp() override {
    World::registerTypes(&probes::registerProbeTypes);
    journal().clear();
  }
};

using FrameOrder = Fixture;
using Lifecycle = Fixture;

}  // namespace

TEST_F(FrameOrder, OneFrameRunsEveryStepInTheDocumentedOrder) {
  // With a frame as long as a physics step, each frame holds exactly one fixed step, and the list
  // has one fixedUpdate and one physicsStep.
  World w(engine::testing::WorldOptions{.fixedDeltaTime = 0.02f, .physicsStep = 0.02f});
  w.engine().addSystem<OrderSystem>();
  auto* p = w.create("A")->addComponent<RoutineProbe>();
  p->label = "a";
  // Awake and onEnable ran inside addComponent, before the label was set; they are not part of the
  // frame.
  journal().clear();
  w.step();
  // The routine's first part runs as soon as it is started, right after start and before the fixed
  // step.
  std::vector<std::string> expected = {
      "system.beginFrame", "a.start",        "a.routine.begin", "a.fixedUpdate", "system.physicsStep",
      "a.update",          "system.animate", "system.navigate", "a.lateUpdate",  "system.endFrame"};
  EXPECT_EQ(journal(), expected);
  journal().clear();
  w.step();
  // The second frame has no start, and the routine waiting for nextFrame resumes between update
  // and animate.
  expected = {"system.beginFrame", "a.fixedUpdate",     "system.physicsStep",
              "a.update",          "a.routine.resumed", "system.animate",
              "system.navigate",   "a.lateUpdate",      "system.endFrame"};
  EXPECT_EQ(journal(), expected);
}

TEST_F(Lifecycle, CreationRunsAwakeAndOnEnableAtOnceAndStartOnlyBeforeTheFirstUpdate) {
  World w;
  auto* p = w.create("A")->addComponent<Probe>();
  EXPECT_EQ(journal(), (std::vector<std::string>{"probe.awake", "probe.onEnable"}));
  EXPECT_EQ(p->starts, 0);
  w.step(3);
  EXPECT_EQ(p->starts, 1);
  EXPECT_EQ(p->updates, 3);
}

TEST_F(Lifecycle, ABehaviourCreatedDuringUpdateStartsNextFrameBeforeItsFirstUpdate) {
  struct Spawner : engine::Behaviour {
    Probe* spawned = nullptr;
    int startsAtCreationFrame = -1;
    void update() override {
      // The pointer doubles as a guard, so only one child is made however many frames run.
      if (!spawned) {
        spawned = gameObject().addComponent<Probe>();
        spawned->label = "child";
      } else if (startsAtCreationFrame < 0) {
        startsAtCreationFrame = spawned->starts;
      }
    }
  };
  World w;
  auto* s = w.create("S")->addComponent<Spawner>();
  w.step();
  ASSERT_NE(s->spawned, nullptr);
  EXPECT_EQ(s->spawned->starts, 0) << "start must wait for the next frame";
  // Neither start nor update reaches the child in the frame that made it, although it was added in
  // the middle of the update pass.
  EXPECT_EQ(s->spawned->updates, 0);
  w.step();
  EXPECT_EQ(s->spawned->starts, 1);
  EXPECT_EQ(s->spawned->updates, 1);
  w.step(5);
  EXPECT_EQ(s->spawned->starts, 1) << "start runs once";
}

TEST_F(Lifecycle, ADisabledBehaviourGetsNoCallsAndStartsWhenFirstEnabled) {
  World w;
  auto* go = w.create("A");
  auto* p = go->addComponent<Probe>();
  // Disabled before any frame has run, so the start is still pending and has to wait for the
  // enabling, not be lost.
  p->setEnabled(false);
  w.step(2);
  EXPECT_EQ(p->starts, 0);
  EXPECT_EQ(p->updates, 0);
  p->setEnabled(true);
  w.step();
  EXPECT_EQ(p->starts, 1);
  EXPECT_EQ(p->updates, 1);
}

TEST_F(Lifecycle, AnInactiveObjectIsAwokenOnlyWhenFirstActivated) {
  World w;
  auto* parent = w.create("Parent");
  parent->setActive(false);
  auto* child = w.create("Child");
  // The child itself is never switched off; it is inactive only through its parent. That is enough
  // to hold back awake when the probe is added.
  child->transform().setParent(&parent->transform());
  journal().clear();
  auto* p = child->addComponent<Probe>();
  EXPECT_TRUE(journal().empty());
  parent->setActive(true);
  EXPECT_EQ(journal(), (std::vector<std::string>{"probe.awake", "probe.onEnable"}));
  parent->setActive(false);
  EXPECT_EQ(journal().back(), "probe.onDisable");
  // The probe's own enabled flag was not touched: an inactive parent alone makes this false.
  EXPECT_FALSE(p->isActiveAndEnabled());
}

TEST_F(Lifecycle, DestructionRunsOnDisableThenOnDestroyAtTheEndOfTheFrame) {
  World w;
  auto* go = w.create("A");
  go->addComponent<Probe>();
  w.step();
  journal().clear();
  // Called between frames, so the object still lives through the whole next frame. The list below
  // therefore has its three update calls before onDisable and onDestroy.
  engine::destroy(go);
  EXPECT_TRUE(journal().empty()) << "removal waits for the end of the frame";
  w.step();
  EXPECT_EQ(journal(), (std::vector<std::string>{"probe.fixedUpdate", "probe.update", "probe.lateUpdate",
                                                 "probe.onDisable", "probe.onDestroy"}));
}

TEST_F(Lifecycle, DelayedDestructionCountsScaledGameTime) {
  World w;
  auto* go = w.create("A");
  // A Ref turns false once its object is gone, so it can be tested after the destruction, when the
  // raw pointer no longer may be used.
  engine::Ref<engine::GameObject> ref(go);
  engine::Time::setTimeScale(0.5f);
  engine::destroy(go, 1.0f);
  w.stepSeconds(1.5f);
  EXPECT_TRUE(ref) << "only 0.75 s of game time has passed";
  // 2.1 s of frames at half speed make 1.05 s of game time, just past the delay of 1 s.
  w.stepSeconds(0.6f);
  EXPECT_FALSE(ref);
}

TEST_F(Lifecycle, NoFixedStepRunsAtTimeScaleZeroButUpdatesDo) {
  World w;
  auto* p = w.create("A")->addComponent<Probe>();
  // Gets the start and a first frame out of the way, so the counts below compare plain frames
  // only.
  w.step();
  int fixedBefore = p->fixedUpdates, updatesBefore = p->updates;
  engine::Time::setTimeScale(0.0f);
  w.step(30);
  EXPECT_EQ(p->fixedUpdates, fixedBefore);
  EXPECT_EQ(p->updates, updatesBefore + 30);
  EXPECT_FLOAT_EQ(engine::Time::deltaTime(), 0.0f);
}

TEST_F(Lifecycle, FixedStepsFollowTheAccumulator) {
  // A frame of 1/60 s is shorter than a step of 0.02 s, so some frames run no fixed step and the
  // remainder carries over. Over 60 frames that is 1 s / 0.02 s = 50 steps, not 60.
  World w(engine::testing::WorldOptions{.fixedDeltaTime = 1.0f / 60.0f, .physicsStep = 0.02f});
  auto* p = w.create("A")->addComponent<Probe>();
  w.step(60);  // one second of frames
  EXPECT_EQ(p->fixedUpdates, 50);
}
