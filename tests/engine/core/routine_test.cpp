/*
 * Checks coroutines that a behaviour runs across frames, and calls it schedules for later. Waiter
 * records its progress in a stage number; the tests start one of its routines, step the world by a
 * chosen time and read the stage. They cover scaled time, nested routines, and what ends a routine
 * early: deactivating or destroying its object, but not disabling the behaviour. Waiter is added
 * straight from its C++ type and is not registered by name.
 */
#include "engine/testing/world.h"
#include "probes.h"

#include <gtest/gtest.h>

using engine::testing::World;

namespace {

class Waiter : public engine::Behaviour {
 public:
  int stage = 0;
  float waitSeconds = 1.0f;
  // Leaves stage at 1, 2 or 3, which tells how many waits are over: none, one or both.
  engine::Routine Run() {
    stage = 1;
    co_await engine::wait(waitSeconds);
    stage = 2;
    co_await engine::wait(waitSeconds);
    stage = 3;
  }
  // Child adds 10 and Parent adds 100, so 110 means both have finished. A parent that did not wait
  // would show 100 too early.
  engine::Routine Child() {
    co_await engine::wait(0.5f);
    stage += 10;
  }
  engine::Routine Parent() {
    co_await Child();
    stage += 100;
  }
};

struct Routines : ::testing::Test {
  void SetUp() override { World::registerTypes(&probes::registerProbeTypes); }
};

}  // namespace

TEST_F(Routines, RunAtOnceUntilTheFirstWaitThenResumeAfterScaledTime) {
  World w;
  auto* r = w.create("A")->addComponent<Waiter>();
  r->startRoutine(r->Run());
  EXPECT_EQ(r->stage, 1);
  w.stepSeconds(0.9f);
  EXPECT_EQ(r->stage, 1);
  // Now 1.1 s in, past the first wait of 1 s. The second wait begins when the first ends, so it is
  // over by the 2.1 s reached below.
  w.stepSeconds(0.2f);
  EXPECT_EQ(r->stage, 2);
  w.stepSeconds(1.0f);
  EXPECT_EQ(r->stage, 3);
  EXPECT_EQ(w.engine().runningRoutineCount(), 0u);
}

TEST_F(Routines, WaitsCountGameTimeNotRealTime) {
  // Real time times scale gives game time against a wait of 1 s: 1.5 at 0.5 is 0.75 and still
  // waiting, 2.1 at 0.5 is 1.05 and past it, 0.55 at 2 is 1.1 and past it. At scale 0 the wait
  // does not end however long the test steps.
  struct Case {
    float timeScale;
    float realSeconds;
    int expectedStage;
  } cases[] = {{0.5f, 1.5f, 1}, {0.5f, 2.1f, 2}, {2.0f, 0.55f, 2}, {0.0f, 10.0f, 1}};
  for (const Case& c : cases) {
    World w;
    auto* r = w.create("A")->addComponent<Waiter>();
    engine::Time::setTimeScale(c.timeScale);
    r->startRoutine(r->Run());
    w.stepSeconds(c.realSeconds);
    EXPECT_EQ(r->stage, c.expectedStage) << "time scale " << c.timeScale << ", " << c.realSeconds << " s";
  }
}

TEST_F(Routines, AZeroWaitStillWaitsOneFrame) {
  World w;
  auto* r = w.create("A")->addComponent<Waiter>();
  r->waitSeconds = 0.0f;
  r->startRoutine(r->Run());
  // The zero wait still suspends, so stage 2 is not reached inside startRoutine.
  EXPECT_EQ(r->stage, 1);
  w.step();
  EXPECT_EQ(r->stage, 2);
  w.step();
  EXPECT_EQ(r->stage, 3);
}

TEST_F(Routines, StopWhenTheObjectIsDeactivatedButNotWhenOnlyTheBehaviourIsDisabled) {
  World w;
  auto* go = w.create("A");
  auto* r = go->addComponent<Waiter>();
  r->startRoutine(r->Run());
  r->setEnabled(false);
  w.stepSeconds(1.1f);
  EXPECT_EQ(r->stage, 2) << "a disabled behaviour's routine goes on";
  go->setActive(false);
  // Switched off and on with no frame in between, so the routine has to be stopped by the
  // deactivation itself and must not come back with the object.
  go->setActive(true);
  // The steps now add up to 3.1 s, and an untouched routine would have reached stage 3 at about 2
  // s.
  w.stepSeconds(2.0f);
  EXPECT_EQ(r->stage, 2) << "deactivation stops it for good";
  EXPECT_EQ(w.engine().runningRoutineCount(), 0u);
}

TEST_F(Routines, StopWhenTheirBehaviourIsDestroyed) {
  World w;
  auto* go = w.create("A");
  auto* r = go->addComponent<Waiter>();
  r->startRoutine(r->Run());
  engine::destroy(go);
  w.step();
  EXPECT_EQ(w.engine().runningRoutineCount(), 0u);
  w.stepSeconds(3.0f);  // must not resume a dead frame (ASan would tell)
}

TEST_F(Routines, AwaitingAnotherRoutineRunsItToTheEndFirst) {
  World w;
  auto* r = w.create("A")->addComponent<Waiter>();
  r->stage = 0;
  r->startRoutine(r->Parent());
  w.stepSeconds(0.4f);
  EXPECT_EQ(r->stage, 0);
  w.stepSeconds(0.2f);
  EXPECT_EQ(r->stage, 110);
}

TEST_F(Routines, StartingOnAnInactiveObjectWarnsAndDoesNothing) {
  World w;
  auto* go = w.create("A");
  auto* r = go->addComponent<Waiter>();
  go->setActive(false);
  auto id = r->startRoutine(r->Run());
  EXPECT_FALSE(id);
  // Calling Run only makes the routine. Had its body begun before startRoutine refused it, the
  // stage would be 1.
  EXPECT_EQ(r->stage, 0);
  EXPECT_EQ(w.log().countLevel(engine::LogLevel::Warning), 1);
}

TEST_F(Routines, InvokeAndInvokeRepeatingCallAfterGameTimeDelays) {
  World w;
  auto* h = w.create("A")->addComponent<probes::Holder>();
  // The single call is given by member pointer and the repeating one by name. Both reach the same
  // method and counter.
  h->invoke(&probes::Holder::Poke, 0.5f);
  h->invokeRepeating("Poke", 1.0f, 1.0f);
  w.stepSeconds(0.45f);
  EXPECT_EQ(h->calls, 0);
  w.stepSeconds(0.1f);
  EXPECT_EQ(h->calls, 1);
  w.stepSeconds(3.0f);  // repeating at 1, 2, 3
  EXPECT_EQ(h->calls, 4);
  // The single call has been made, so what is still pending under this name is the repeating one.
  EXPECT_TRUE(h->isInvoking("Poke"));
  h->cancelInvoke("Poke");
  // Further calls would be due at 4 and 5 s, and both fall within these 2 s.
  w.stepSeconds(2.0f);
  EXPECT_EQ(h->calls, 4);
  EXPECT_FALSE(h->isInvoking());
}
