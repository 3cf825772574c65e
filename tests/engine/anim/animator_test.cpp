/*
 * Plays small JSON controllers on animators in a test world and checks what comes out. make()
 * builds an animator from the text, setters such as setBool() and setTrigger() leave values for
 * the next step to read, and step(n, dt) moves the world on n times, by 0.125 s when dt is left
 * out. A step carries time, transitions, clip events, behaviour calls and the pose, and the tests
 * read the outcome from state names, normalised time, transforms, behaviourLog() and the calls
 * kept by probe(). advance() drives one animator directly, for steps of an unusual length.
 */
#include "engine/anim/animator.h"

#include "tests/engine/anim/anim_test_world.h"

#include <gmock/gmock.h>

#include <functional>

namespace engine::anim_test {
namespace {

using ::testing::ElementsAre;

// Three states in a row, both steps pulled by the same trigger.
constexpr const char* kChain = R"({
  "parameters": [ {"name": "Go", "type": "trigger"}, {"name": "ready", "type": "bool", "default": true} ],
  "states": [ {"name": "A"}, {"name": "B"}, {"name": "C"} ],
  "transitions": [
    {"from": "A", "to": "B", "conditions": [ {"parameter": "Go"}, {"parameter": "ready", "mode": "true"} ]},
    {"from": "B", "to": "C", "conditions": [ {"parameter": "Go"} ]} ]
})";

using AnimatorTriggers = AnimWorld;

// Both transitions test Go and have no duration, so a trigger left set would carry the animator
// from B on to C in the next step. The three extra steps at the end would show that.
TEST_F(AnimatorTriggers, ATriggerFiresOneTransitionOnlyAndIsConsumedByIt) {
  Animator* a = make(kChain);
  step();
  EXPECT_EQ(a->currentStateName(), "A");
  a->setTrigger("Go");
  step();
  EXPECT_EQ(a->currentStateName(), "B") << "the trigger moved one step, not two";
  EXPECT_FALSE(a->getBool("Go")) << "the transition that used the trigger consumed it";
  step(3);
  EXPECT_EQ(a->currentStateName(), "B");
}

TEST_F(AnimatorTriggers, ATriggerWaitsUntilATransitionCanUseIt) {
  Animator* a = make(kChain);
  a->setBool("ready", false);
  a->setTrigger("Go");
  step(2);
  EXPECT_EQ(a->currentStateName(), "A");
  EXPECT_TRUE(a->getBool("Go")) << "no transition fired, so the trigger stays set";
  a->setBool("ready", true);
  step();
  EXPECT_EQ(a->currentStateName(), "B");
  a->setTrigger("Go");
  a->resetTrigger("Go");
  // B to C needs Go alone, so without the reset this step would reach C.
  step();
  EXPECT_EQ(a->currentStateName(), "B") << "a reset trigger no longer fires";
}

TEST_F(AnimatorTriggers, AnyStateTransitionsComeBeforeTheStatesOwnAndNeverReenterTheirTarget) {
  Animator* a = make(R"({
    "parameters": [ {"name": "Death", "type": "trigger"}, {"name": "walk", "type": "bool"} ],
    "states": [ {"name": "Idle", "transitions": [ {"to": "Walk", "conditions": [ {"parameter": "walk"} ]} ]},
                {"name": "Walk"}, {"name": "Dead"} ],
    "transitions": [ {"from": "any", "to": "Dead", "conditions": [ {"parameter": "Death"} ], "duration": 0.25} ]
  })");
  step();
  a->setBool("walk", true);
  a->setTrigger("Death");
  // Both the any-state transition and Idle's own could fire in this step. The one to Dead takes
  // 0.25 s, so Dead shows as the next state first and becomes current two steps of 0.125 s later.
  step();
  EXPECT_EQ(a->nextStateName(), "Dead") << "the any-state transition wins over Idle's own";
  step(2);
  EXPECT_EQ(a->currentStateName(), "Dead");
  EXPECT_FALSE(a->isInTransition());
  a->setTrigger("Death");
  step(3);
  EXPECT_EQ(a->currentStateName(), "Dead");
  EXPECT_FALSE(a->isInTransition()) << "an any-state transition does not restart the state it leads to";
  // The state name would read Dead either way; a trigger still pending is what proves that nothing
  // fired.
  EXPECT_TRUE(a->getBool("Death")) << "so the trigger stays unused";
}

TEST(AnimatorConditions, EachModeComparesItsParameterAsWritten) {
  struct Case {
    const char* condition;
    // Runs before the first step, over parameters that start at false, 0 and 0.
    std::function<void(Animator&)> set;
    bool fires;
  };
  const auto none = [](Animator&) {};
  // The limits are strict: 0.5 is not greater than 0.5, and 1 is not greater than 1. Where nothing
  // is set the defaults decide, so 0 is not less than -1 but is less than 1. A bool condition
  // without a mode asks for true.
  const Case cases[] = {
      {R"({"parameter": "b", "mode": "true"})", [](Animator& a) { a.setBool("b", true); }, true},
      {R"({"parameter": "b", "mode": "true"})", none, false},
      {R"({"parameter": "b", "mode": "false"})", none, true},
      {R"({"parameter": "b", "mode": "false"})", [](Animator& a) { a.setBool("b", true); }, false},
      {R"({"parameter": "f", "mode": "greater", "threshold": 0.5})",
       [](Animator& a) { a.setFloat("f", 0.6f); }, true},
      {R"({"parameter": "f", "mode": "greater", "threshold": 0.5})",
       [](Animator& a) { a.setFloat("f", 0.5f); }, false},
      {R"({"parameter": "f", "mode": "less", "threshold": 0.5})", [](Animator& a) { a.setFloat("f", 0.4f); },
       true},
      {R"({"parameter": "f", "mode": "less", "threshold": -1})", none, false},
      {R"({"parameter": "i", "mode": "equals", "threshold": 2})", [](Animator& a) { a.setInteger("i", 2); },
       true},
      {R"({"parameter": "i", "mode": "equals", "threshold": 2})", [](Animator& a) { a.setInteger("i", 3); },
       false},
      {R"({"parameter": "i", "mode": "notEqual", "threshold": 2})", [](Animator& a) { a.setInteger("i", 3); },
       true},
      {R"({"parameter": "i", "mode": "greater", "threshold": 1})", [](Animator& a) { a.setInteger("i", 1); },
       false},
      {R"({"parameter": "i", "mode": "less", "threshold": 1})", none, true},
      // All conditions of a transition must hold.
      {R"({"parameter": "b"}, {"parameter": "f", "mode": "greater", "threshold": 1})",
       [](Animator& a) { a.setBool("b", true); }, false},
      {R"({"parameter": "b"}, {"parameter": "f", "mode": "greater", "threshold": 1})",
       [](Animator& a) { a.setBool("b", true), a.setFloat("f", 2); }, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.condition);
    // AnimWorld is a gtest fixture, and its abstract TestBody() must be defined before one can be
    // created by hand. A world of its own per case keeps parameters and animators from carrying
    // over.
    struct World : AnimWorld {
      void TestBody() override {}
    } w;
    Animator* a = w.make(fmt::format(R"({{
      "parameters": [ {{"name": "b", "type": "bool"}}, {{"name": "f", "type": "float"}}, {{"name": "i", "type": "int"}} ],
      "states": [ {{"name": "From"}}, {{"name": "To"}} ],
      "transitions": [ {{"from": "From", "to": "To", "conditions": [ {} ]}} ] }})",
                                     c.condition));
    c.set(*a);
    w.step();
    EXPECT_EQ(a->currentStateName(), c.fires ? "To" : "From");
  }
}

using AnimatorExitTime = AnimWorld;

TEST_F(AnimatorExitTime, ANonLoopingStateLeavesWhenItsClipHasPlayedToTheExitTime) {
  Animator* a = make(R"({
    "states": [ {"name": "Attack", "clip": {"length": 1, "loop": false}},
                {"name": "Idle", "clip": {"length": 1, "loop": true}} ],
    "transitions": [ {"from": "Attack", "to": "Idle", "exitTime": 1} ]
  })");
  // Three quarters of the one-second clip. The next step reaches 1.0, and the exit time is met on
  // equality.
  step(3, 0.25f);
  EXPECT_EQ(a->currentStateName(), "Attack");
  EXPECT_FLOAT_EQ(a->currentNormalizedTime(), 0.75f);
  step(1, 0.25f);
  EXPECT_EQ(a->currentStateName(), "Idle");
  // The switch lands exactly on the exit time, so Idle starts from 0 and five steps of 0.25 s make
  // 1.25, not wrapped to 0.25.
  step(5, 0.25f);
  EXPECT_FLOAT_EQ(a->currentNormalizedTime(), 1.25f) << "a looping state's normalised time counts its passes";
}

TEST_F(AnimatorExitTime, OnALoopTheExitTimeComesRoundEveryPassAlsoAcrossALongStep) {
  constexpr const char* kLoop = R"({
    "parameters": [ {"name": "go", "type": "bool"} ],
    "states": [ {"name": "Walk", "clip": {"length": 1, "loop": true}}, {"name": "Stop"} ],
    "transitions": [ {"from": "Walk", "to": "Stop", "exitTime": 0.5, "conditions": [ {"parameter": "go"} ]} ]
  })";
  Animator* a = make(kLoop);
  step(5, 0.125f);  // 0.625 of the first pass: past the exit time, but go is false
  // The transition becomes possible at 0.625, after this pass's 0.5 has gone by. Testing for a
  // time at or beyond 0.5 would leave at once; the animator has to wait until 1.5.
  a->setBool("go", true);
  step(3, 0.125f);  // 0.75, 0.875, 1.0: the transition waits for 0.5 of the next pass
  EXPECT_EQ(a->currentStateName(), "Walk");
  step(4, 0.125f);  // 1.5
  EXPECT_EQ(a->currentStateName(), "Stop");

  Animator* b = make(kLoop, "Second");
  b->setBool("go", true);
  b->advance(0.375f);
  EXPECT_EQ(b->currentStateName(), "Walk");
  // The step ends at 0.125 of the second pass, short of 0.5, so a test of the end position alone
  // would miss the exit time. What counts is the whole stretch from 0.375 to 1.125.
  b->advance(0.75f);  // 0.375 -> 1.125: the pass's 0.5 went by inside this one step
  EXPECT_EQ(b->currentStateName(), "Stop");
}

TEST_F(AnimatorExitTime, PlaybackSpeedIsTheAnimatorsTimesTheStatesTimesItsSpeedParameter) {
  struct Case {
    float animatorSpeed;
    float speedParameter;
    float expected;  // normalised time after 0.5 s of a 1 s state at speed 2
  };
  // Expected is 0.5 s times the state's 2 times both factors: 2 and 1.5 give 0.5 * 2 * 2 * 1.5 =
  // 3.0. A negative product counts as zero, so the state stands still instead of running
  // backwards.
  const Case cases[] = {{1, 1, 1.0f},    {0.5f, 1, 0.5f}, {1, 0.25f, 0.25f},
                        {2, 1.5f, 3.0f}, {1, -1, 0.0f},   {-1, 1, 0.0f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(fmt::format("animator {} parameter {}", c.animatorSpeed, c.speedParameter));
    Animator* a = make(R"({ "parameters": [ {"name": "Speed", "type": "float", "default": 1} ],
      "states": [ {"name": "Walk", "speed": 2, "speedParameter": "Speed", "clip": {"length": 1, "loop": true}} ] })");
    a->speed = c.animatorSpeed;
    a->setFloat("Speed", c.speedParameter);
    step(4);
    EXPECT_FLOAT_EQ(a->currentNormalizedTime(), c.expected);
  }
}

using AnimatorBlending = AnimWorld;

TEST_F(AnimatorBlending, ATransitionBlendsThePosesOverItsDuration) {
  Animator* a = make(R"({
    "parameters": [ {"name": "Go", "type": "trigger"} ],
    "states": [
      {"name": "A", "clip": {"loop": true, "curves": [
        {"path": "Bone", "property": "position", "keys": [[0, [0, 0, 0]], [1, [0, 0, 0]]]},
        {"path": "Bone", "property": "rotation", "keys": [[0, [0, 0, 0]]]} ]}},
      {"name": "B", "clip": {"loop": true, "curves": [
        {"path": "Bone", "property": "position", "keys": [[0, [10, 0, 0]], [1, [10, 0, 0]]]},
        {"path": "Bone", "property": "rotation", "keys": [[0, [0, 90, 0]]]},
        {"path": "Bone/Tip", "property": "position", "keys": [[0, [0, 1, 0]]]} ]}} ],
    "transitions": [ {"from": "A", "to": "B", "conditions": [ {"parameter": "Go"} ], "duration": 0.5} ]
  })");
  // make() has already returned when the bones are added, so rebind() has to follow once the paths
  // Bone and Bone/Tip exist and Tip stands in its rest position.
  GameObject* bone = engine.createGameObject("Bone");
  bone->transform().setParent(&a->transform(), false);
  GameObject* tip = engine.createGameObject("Tip");
  tip->transform().setParent(&bone->transform(), false);
  tip->transform().setLocalPosition({0, 5, 0});  // its rest pose: only B animates it
  a->rebind();

  step();
  a->setTrigger("Go");
  step();  // the blend starts at weight 0
  EXPECT_TRUE(a->isInTransition());
  EXPECT_EQ(a->currentStateName(), "A");
  EXPECT_EQ(a->nextStateName(), "B");
  EXPECT_FLOAT_EQ(bone->transform().localPosition().x, 0.0f);
  // 0.25 s of the 0.5 s blend: x goes halfway from 0 to 10, the angle halfway from 0 to 90, and
  // Tip, which A does not move, halfway from its own 5 to B's 1, which is 3.
  step(2);  // weight 0.5
  EXPECT_FLOAT_EQ(bone->transform().localPosition().x, 5.0f);
  EXPECT_NEAR(bone->transform().localEulerAngles().y, 45.0f, 0.01f);
  EXPECT_NEAR(tip->transform().localPosition().y, 3.0f, 1e-5f) << "blends from its rest pose";
  step(2);
  EXPECT_FALSE(a->isInTransition());
  EXPECT_EQ(a->currentStateName(), "B");
  EXPECT_FLOAT_EQ(bone->transform().localPosition().x, 10.0f);
  EXPECT_NEAR(tip->transform().localPosition().y, 1.0f, 1e-5f);
}

TEST_F(AnimatorBlending, PlayJumpsAtOnceAndCrossFadeBlends) {
  Animator* a = make(R"({
    "states": [ {"name": "Idle", "clip": {"loop": true, "curves": [{"path": "", "property": "scale", "keys": [[0, [1, 1, 1]]]}]}},
                {"name": "Big", "clip": {"loop": true, "curves": [{"path": "", "property": "scale", "keys": [[0, [3, 3, 3]]]}]}} ]
  })");
  step();
  a->play("Big", 0.5f);
  EXPECT_EQ(a->currentStateName(), "Idle") << "play takes effect in the next animation step";
  step();
  EXPECT_EQ(a->currentStateName(), "Big");
  EXPECT_FLOAT_EQ(a->transform().localScale().x, 3.0f);
  a->crossFade("Idle", 0.25f);
  // A cross-fade already moves on in the step that starts it: 0.125 s of 0.25 s is weight 0.5,
  // halfway from 3 to 1. A transition fired by a condition begins at weight 0 instead.
  step();
  EXPECT_EQ(a->nextStateName(), "Idle");
  EXPECT_FLOAT_EQ(a->transform().localScale().x, 2.0f);
  {
    LogCapture log;
    a->play("Nowhere");
    a->play("Nowhere");
    EXPECT_EQ(log.countContaining("no state 'Nowhere'"), 1);
  }
  step(2);
  EXPECT_EQ(a->currentStateName(), "Idle");
}

using StateMachineBehaviours = AnimWorld;

TEST_F(StateMachineBehaviours, GetEnterBeforeUpdateAndExitOnLeaving) {
  Animator* a = make(R"({
    "parameters": [ {"name": "go", "type": "bool"}, {"name": "back", "type": "bool"} ],
    "states": [ {"name": "Idle", "behaviours": [ {"type": "ProbeBehaviour", "label": "idle"} ]},
                {"name": "Walk", "behaviours": [ {"type": "ProbeBehaviour", "label": "walk"} ]} ],
    "transitions": [ {"from": "Idle", "to": "Walk", "conditions": [ {"parameter": "go"} ]},
                     {"from": "Walk", "to": "Idle", "conditions": [ {"parameter": "back"} ], "duration": 0.25} ]
  })");
  step();
  a->setBool("go", true);
  step(2);
  // The starting state is entered and updated in the same step. In the second step Idle is updated
  // before its transition fires, and Walk, entered after the updates, gets its first one a step
  // later.
  EXPECT_THAT(behaviourLog(), ElementsAre("enter:idle", "update:idle",               // first step
                                          "update:idle", "exit:idle", "enter:walk",  // instant switch
                                          "update:walk"));
  behaviourLog().clear();
  a->setBool("go", false);
  a->setBool("back", true);
  step(3);
  // The blend lasts 0.25 s, two steps after the one that starts it, and the state being left keeps
  // its updates until then, ahead of those of the new state.
  EXPECT_THAT(behaviourLog(), ElementsAre("update:walk", "enter:idle",                 // blend starts
                                          "update:walk", "update:idle",                // both play
                                          "update:walk", "update:idle", "exit:walk"))  // blend ends
      << "a state blended out is left when the blend ends";
}

TEST_F(StateMachineBehaviours, AreMadePerAnimatorWithTheFieldsTheControllerGives) {
  constexpr const char* kController = R"({
    "states": [ {"name": "Idle", "behaviours": [
      {"type": "ProbeBehaviour", "chaseRange": 12, "hits": 3, "armed": true, "offset": [1, 2, 3]},
      {"type": "NotRegistered"} ]} ]
  })";
  LogCapture log;
  Animator* a = make(kController, "First");
  Animator* b = make(kController, "Second");
  step();
  auto* pa = a->getBehaviour<ProbeBehaviour>();
  auto* pb = b->getBehaviour<ProbeBehaviour>();
  ASSERT_NE(pa, nullptr);
  ASSERT_NE(pb, nullptr);
  EXPECT_NE(pa, pb);
  EXPECT_FLOAT_EQ(pa->chaseRange, 12.0f) << "an int in the file fits a float field";
  EXPECT_EQ(pa->hits, 3);
  EXPECT_TRUE(pa->armed);
  EXPECT_EQ(pa->offset, Vector3(1, 2, 3));
  EXPECT_EQ(log.countContaining("'NotRegistered' is not registered"), 2) << "once per animator";
  EXPECT_EQ(a->currentStateName(), "Idle") << "the state plays without the missing behaviour";
}

// Replaces its animator's controller from inside a callback, as a game script might.
class SwapBehaviour : public StateMachineBehaviour {
 public:
  // Static because the registry creates the behaviour and the test has no instance to hand the
  // controller to.
  static inline std::shared_ptr<AnimatorController> next;
  void onStateUpdate(Animator& a, const AnimatorStateInfo&, int) override {
    a.setController(next);
    // Both names exist in the new controller, so these calls would show there if the swap took
    // hold in the middle of the callback.
    a.setBool("swapped", true);
    a.play("Second");
  }
};

TEST_F(StateMachineBehaviours, ACallbackThatReplacesTheControllerTakesEffectAtTheNextStep) {
  StateBehaviourRegistry::instance().add<SwapBehaviour>("SwapBehaviour");
  SwapBehaviour::next = AnimatorController::parse(
      R"({"parameters": [ {"name": "swapped", "type": "bool"} ], "states": [ {"name": "First"}, {"name": "Second"} ]})",
      "next.controller.json");
  Animator* a = make(
      R"({ "states": [ {"name": "Swap", "behaviours": [ {"type": "SwapBehaviour"}, {"type": "ProbeBehaviour"} ]} ] })");
  // Both behaviours are entered, then the swap happens in the first one's update, so the probe
  // behind it in the list gets none.
  step();
  EXPECT_THAT(behaviourLog(), ElementsAre("enter:probe")) << "the rest of the step was dropped";
  step();
  EXPECT_EQ(a->currentStateName(), "First") << "the new controller starts in its default state";
  EXPECT_FALSE(a->getBool("swapped")) << "its parameters start from their defaults";
  SwapBehaviour::next.reset();
}

using AnimationEvents = AnimWorld;

// One looping second with events at a quarter and at three quarters.
constexpr const char* kStepLoop = R"({
  "states": [ {"name": "Walk", "clip": {"length": 1, "loop": true,
    "events": [ {"time": 0.25, "function": "Step"}, {"time": 0.75, "function": "Hit", "int": 7} ]}} ]
})";

TEST_F(AnimationEvents, FireOncePerPassWhateverTheFrameLength) {
  struct Case {
    float dt;
    int frames;
    int passes;  // events at 0.25 and 0.75 passed in dt * frames seconds
  };
  // The rows cover 2, 2.1, 2 and 0.625 seconds. Events fall at 0.25, 0.75, 1.25 and 1.75, the next
  // at 2.25, so the first three rows see four and the last sees one. Frames of 0.3 and 1/3 s step
  // over the event times instead of landing on them.
  const Case cases[] = {{1.0f / 60, 120, 4}, {0.3f, 7, 4}, {1.0f / 3, 6, 4}, {0.125f, 5, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(fmt::format("{} frames of {} s", c.frames, c.dt));
    Animator* a = make(kStepLoop);
    step(c.frames, c.dt);
    EXPECT_EQ(probe(a).count("Step") + probe(a).count("Hit(7)"), c.passes);
    // Otherwise the animators of earlier rows would go on playing in the shared world.
    engine.destroyImmediate(&a->gameObject());
  }
  Animator* a = make(kStepLoop);
  a->advance(5.0f);  // far longer than a frame may be: five passes in one step
  EXPECT_EQ(probe(a).count("Step"), 5);
  EXPECT_EQ(probe(a).count("Hit(7)"), 5);
  EXPECT_THAT(std::vector<std::string>(probe(a).calls.begin(), probe(a).calls.begin() + 4),
              ElementsAre("Step", "Hit(7)", "Step", "Hit(7)"))
      << "in time order";
}

TEST_F(AnimationEvents, OnAClipThatDoesNotLoopFireOnceAtTheStartAndAtTheEnd) {
  Animator* a = make(R"({
    "states": [ {"name": "Reload", "clip": {"length": 0.5, "loop": false,
      "events": [ {"time": 0, "function": "Say", "string": "MagOut"}, {"time": 0.5, "function": "Say", "string": "Reloaded"} ]}} ]
  })");
  // 2.5 s, five times the clip's length. The event at time 0 fires although no time comes before
  // it, the one at the very end fires on reaching it, and neither repeats once the clip is over.
  step(20);
  EXPECT_THAT(probe(a).calls, ElementsAre("Say(MagOut)", "Say(Reloaded)"));
}

TEST_F(AnimationEvents, CallTheNamedOperationWithItsArgumentOnEveryComponentThatHasIt) {
  Animator* a = make(R"({
    "states": [ {"name": "S", "clip": {"length": 1, "events": [
      {"time": 0.1, "function": "Scale", "float": 1.5}, {"time": 0.2, "function": "Flag", "bool": true},
      {"time": 0.3, "function": "Step"}, {"time": 0.4, "function": "Nobody"}, {"time": 0.5, "function": "Nobody"} ]}} ]
  })");
  auto* second = a->gameObject().addComponent<EventProbe>();
  LogCapture log;
  // 0.75 s passes the five events, the last at 0.5, and stays inside the first pass, so nothing
  // can fire twice.
  step(6);
  EXPECT_THAT(probe(a).calls, ElementsAre("Scale(1.5)", "Flag(true)", "Step"));
  EXPECT_EQ(second->calls, probe(a).calls);
  EXPECT_EQ(log.countContaining("Animation event 'Nobody'"), 1) << "a missing receiver is reported once";
}

TEST_F(AnimationEvents, AnEventThatSwitchesTheAnimatorOffStopsTheRestOfTheStep) {
  Animator* a = make(R"({
    "states": [ {"name": "Die", "behaviours": [ {"type": "ProbeBehaviour"} ], "clip": {"length": 1, "events": [
      {"time": 0.1, "function": "StopAnimator"}, {"time": 0.1, "function": "Step"} ]}} ]
  })");
  // The first step covers both events at 0.1. The first of them disables the animator, so Step is
  // dropped, and with it the behaviour update, which comes after the events. The second step shows
  // that nothing is caught up later.
  step(2);
  EXPECT_THAT(probe(a).calls, ElementsAre("StopAnimator"));
  EXPECT_THAT(behaviourLog(), ElementsAre("enter:probe")) << "the step ends there: no update";

  Animator* b = make(R"({ "states": [ {"name": "Gone", "clip": {"length": 1, "events": [
    {"time": 0.1, "function": "DestroySelf"}, {"time": 0.1, "function": "Step"} ]}} ] })",
                     "Doomed");
  Animator* c = make(
      R"({ "states": [ {"name": "S", "clip": {"length": 1, "events": [ {"time": 0.1, "function": "Step"} ]}} ] })",
      "After");
  // b dangles once its event has destroyed it, so its handle is taken beforehand; resolve() gives
  // null for an object that is gone.
  const ObjectHandle gone = b->handle();
  step();
  EXPECT_EQ(Object::resolve(gone), nullptr);
  // c was made after b, so it shows that destroying one animator in mid-step does not cut short
  // the walk over the others.
  EXPECT_EQ(probe(c).count("Step"), 1) << "the animators after it still play";
}

using AnimatorEnabled = AnimWorld;

TEST_F(AnimatorEnabled, ADisabledAnimatorIsFrozenAndCarriesOnWhenEnabledAgain) {
  Animator* a = make(R"({
    "parameters": [ {"name": "Go", "type": "trigger"} ],
    "states": [ {"name": "Loop", "behaviours": [ {"type": "ProbeBehaviour"} ], "clip": {"length": 1, "loop": true,
                  "events": [ {"time": 0.5, "function": "Step"} ],
                  "curves": [ {"path": "", "property": "position", "keys": [[0, [0, 0, 0]], [1, [1, 0, 0]]]} ]}},
                {"name": "Next"} ],
    "transitions": [ {"from": "Loop", "to": "Next", "conditions": [ {"parameter": "Go"} ]} ]
  })");
  step(2);  // 0.25 s into the loop
  const float x = a->transform().localPosition().x;
  behaviourLog().clear();
  a->setEnabled(false);
  a->setTrigger("Go");
  step(8);
  EXPECT_EQ(a->currentStateName(), "Loop") << "no transitions";
  EXPECT_FLOAT_EQ(a->currentNormalizedTime(), 0.25f) << "no time";
  EXPECT_TRUE(probe(a).calls.empty()) << "no events";
  EXPECT_TRUE(behaviourLog().empty()) << "no behaviour calls";
  EXPECT_FLOAT_EQ(a->transform().localPosition().x, x) << "the pose is kept";
  a->setEnabled(true);
  step();
  EXPECT_EQ(a->currentStateName(), "Next") << "the trigger set while frozen fires once it runs";
}

TEST_F(AnimatorEnabled, DeactivatingTheObjectStartsItOverUnlessItKeepsItsState) {
  constexpr const char* kController = R"({
    "parameters": [ {"name": "isScoped", "type": "bool"} ],
    "states": [ {"name": "Idle"}, {"name": "Scope"} ],
    "transitions": [ {"from": "Idle", "to": "Scope", "conditions": [ {"parameter": "isScoped"} ]} ]
  })";
  for (bool keep : {false, true}) {
    SCOPED_TRACE(keep ? "keepStateOnDisable" : "default");
    Animator* a = make(kController);
    a->keepStateOnDisable = keep;
    step();
    a->setBool("isScoped", true);
    step();
    ASSERT_EQ(a->currentStateName(), "Scope");
    // No step runs between the two calls. Unless keepStateOnDisable is set, switching the object
    // off and on puts the parameters back to their defaults at once, before the animator next
    // plays, whereas setEnabled(false) freezes them as they are.
    a->gameObject().setActive(false);
    a->gameObject().setActive(true);
    EXPECT_EQ(a->getBool("isScoped"), keep);
    step();
    EXPECT_EQ(a->currentStateName(), keep ? "Scope" : "Idle");
  }
}

using AnimatorParameters = AnimWorld;

TEST_F(AnimatorParameters, UnknownOrMistypedNamesAreIgnoredWithOneWarningPerNameAndAnimator) {
  Animator* a = make(
      R"({ "parameters": [ {"name": "isRunning", "type": "bool", "default": true} ], "states": [ {"name": "S"} ] })");
  Animator* b = make(
      R"({ "parameters": [ {"name": "isRunning", "type": "bool"} ], "states": [ {"name": "S"} ] })", "Other");
  LogCapture log;
  for (int i = 0; i < 3; ++i) a->setBool("isRuning", true);
  a->setFloat("isRunning", 2.0f);
  a->setFloat("isRunning", 3.0f);
  b->setBool("isRuning", true);
  // Six calls, three warnings: the unknown name once on a and once on b, and the wrong type once
  // on a.
  EXPECT_EQ(log.countLevel(LogLevel::Warning), 3);
  EXPECT_EQ(log.countContaining("no parameter 'isRuning'"), 2) << "each animator warns once";
  EXPECT_EQ(log.countContaining("'isRunning' of test.controller.json is a bool, not a float"), 1);
  EXPECT_TRUE(a->getBool("isRunning")) << "the bool keeps its default";
  // Reading with the wrong type gives 0 and an unknown name gives false. These reads follow the
  // counts above, so anything they log does not matter.
  EXPECT_FLOAT_EQ(a->getFloat("isRunning"), 0.0f);
  EXPECT_FALSE(a->getBool("isRuning"));
}

TEST_F(AnimatorParameters, AnAnimatorWithoutAUsableControllerStaysIdle) {
  LogCapture log;
  GameObject* go = engine.createGameObject("Broken");
  auto* a = go->addComponent<Animator>();
  // Broken text makes parse() return null, so the animator is handed a null controller. The path
  // in the message is the root, as no element was ever read.
  a->setController(AnimatorController::parse("{ not json", "broken.controller.json"));
  EXPECT_EQ(log.countContaining("broken.controller.json: /: not valid JSON"), 1);
  a->setTrigger("Go");
  a->play("Idle");
  step(3);
  EXPECT_EQ(a->currentStateName(), "");
  EXPECT_EQ(log.countContaining("has no controller"), 1);
}

}  // namespace
}  // namespace engine::anim_test
