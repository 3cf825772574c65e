// A headless engine with the animation module, and the probes the animation tests share: a
// component whose operations animation events call, and a state behaviour that writes every
// callback it gets into one log.
#pragma once

#include "engine/anim/anim_system.h"
#include "engine/anim/animator.h"
#include "engine/anim/state_machine_behaviour.h"
#include "engine/core/core_types.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/reflection.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace engine::anim_test {

// Receives animation events; every call lands in `calls` as "Name" or "Name(arg)".
class EventProbe : public Component {
 public:
  std::vector<std::string> calls;
  void Step() { calls.push_back("Step"); }
  void Hit(int amount) { calls.push_back("Hit(" + std::to_string(amount) + ")"); }
  void Scale(float v) { calls.push_back(fmt::format("Scale({})", v)); }
  void Say(std::string text) { calls.push_back("Say(" + std::move(text) + ")"); }
  void Flag(bool on) { calls.push_back(on ? "Flag(true)" : "Flag(false)"); }
  // An event handler that switches the animator off, as a death handler does.
  void StopAnimator() {
    calls.push_back("StopAnimator");
    if (auto* a = getComponent<Animator>()) a->setEnabled(false);
  }
  // An event handler that removes the whole object at once.
  void DestroySelf() { Engine::require().destroyImmediate(&gameObject()); }
  int count(const std::string& call) const {
    int n = 0;
    for (const auto& c : calls) n += c == call;
    return n;
  }
  static constexpr const char* kTypeName = "EventProbe";
  static void reflect(TypeBuilder<EventProbe>& t) {
    t.op("Step", &EventProbe::Step);
    t.op("Hit", &EventProbe::Hit);
    t.op("Scale", &EventProbe::Scale);
    t.op("Say", &EventProbe::Say);
    t.op("Flag", &EventProbe::Flag);
    t.op("StopAnimator", &EventProbe::StopAnimator);
    t.op("DestroySelf", &EventProbe::DestroySelf);
  }
};

inline std::vector<std::string>& behaviourLog() {
  static std::vector<std::string> log;
  return log;
}

// Logs "enter:label", "update:label", "exit:label".
class ProbeBehaviour : public StateMachineBehaviour {
 public:
  std::string label = "probe";
  float chaseRange = 10;
  int hits = 0;
  bool armed = false;
  Vector3 offset;
  static void reflect(StateBehaviourBuilder<ProbeBehaviour>& t) {
    t.field("label", &ProbeBehaviour::label);
    t.field("chaseRange", &ProbeBehaviour::chaseRange);
    t.field("hits", &ProbeBehaviour::hits);
    t.field("armed", &ProbeBehaviour::armed);
    t.field("offset", &ProbeBehaviour::offset);
  }
  void onStateEnter(Animator&, const AnimatorStateInfo& s, int layer) override {
    EXPECT_EQ(layer, 0);
    behaviourLog().push_back("enter:" + label);
  }
  void onStateUpdate(Animator&, const AnimatorStateInfo&, int) override {
    behaviourLog().push_back("update:" + label);
  }
  void onStateExit(Animator&, const AnimatorStateInfo&, int) override {
    behaviourLog().push_back("exit:" + label);
  }
};

class AnimWorld : public ::testing::Test {
 public:
  AnimWorld() {
    registerCoreTypes();
    registerAnimTypes();
    TypeRegistry::instance().add<EventProbe, Component>();
    StateBehaviourRegistry::instance().add<ProbeBehaviour>("ProbeBehaviour");
    behaviourLog().clear();
    installAnim(engine);
  }

  // An object with an Animator playing `controllerJson` and an EventProbe beside it.
  Animator* make(std::string_view controllerJson, const std::string& name = "Rig") {
    auto controller = AnimatorController::parse(controllerJson, "test.controller.json");
    EXPECT_NE(controller, nullptr) << "the test controller does not parse";
    GameObject* go = engine.createGameObject(name);
    go->addComponent<EventProbe>();
    auto* a = go->addComponent<Animator>();
    a->setController(controller);
    return a;
  }
  static EventProbe& probe(Animator* a) { return *a->getComponent<EventProbe>(); }
  void step(int frames = 1, float dt = 0.125f) {
    for (int i = 0; i < frames; ++i) engine.tick(dt);
  }

  Engine engine{EngineConfig{.headless = true}};
};

}  // namespace engine::anim_test
