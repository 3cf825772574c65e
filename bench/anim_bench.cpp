// The animation step for a crowd: 200 jointed humanoids (17 bones each, the shipped rig) playing
// the ranged enemy's controller, their "Speed" changed every frame as their movement code does,
// so they keep walking, running, stopping and blending. BM_AnimatorsFrame is one engine frame
// with only the animation system installed; BM_RawClipSampling samples and writes the same
// clips for the same rigs with no state machine, the floor the animator's bookkeeping adds to.
#include "engine/anim/anim_system.h"
#include "engine/anim/animation_clip.h"
#include "engine/anim/animator.h"
#include "engine/anim/animator_controller.h"
#include "engine/core/core_types.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/io/asset_database.h"

#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

#include <cmath>
#include <fstream>
#include <map>
#include <vector>

namespace {

using namespace engine;

constexpr int kHumanoids = 200;

GameObject* buildHumanoid(Engine& engine, const nlohmann::json& rig, int index) {
  GameObject* root = engine.createGameObject("Humanoid");
  root->transform().setPosition(
      {static_cast<float>(index % 20) * 2.0f, 0, static_cast<float>(index / 20) * 2.0f});
  std::map<std::string, GameObject*> byName;
  for (const auto& bone : rig["bones"]) {
    GameObject* go = engine.createGameObject(bone["name"].get<std::string>());
    Transform* parent =
        bone["parent"].is_null() ? &root->transform() : &byName.at(bone["parent"])->transform();
    go->transform().setParent(parent, false);
    const auto& p = bone["position"];
    go->transform().setLocalPosition({p[0].get<float>(), p[1].get<float>(), p[2].get<float>()});
    byName[go->name()] = go;
  }
  return root;
}

struct Crowd {
  Engine engine{EngineConfig{.headless = true}};
  std::vector<Animator*> animators;

  Crowd() {
    Log::setConsoleEnabled(false);
    registerCoreTypes();
    registerAnimTypes();
    installAnim(engine);
    std::ifstream in(AssetDatabase::instance().resolve("anim/humanoid.rig.json"));
    const auto rig = nlohmann::json::parse(in);
    auto controller = AssetDatabase::instance().load<AnimatorController>("anim/ranged_enemy.controller.json");
    for (int i = 0; i < kHumanoids; ++i) {
      auto* a = buildHumanoid(engine, rig, i)->addComponent<Animator>();
      a->setController(controller);
      animators.push_back(a);
    }
  }
  // Each one's speed wanders between standing, walking and running on its own period.
  void drive(int frame) {
    for (size_t i = 0; i < animators.size(); ++i) {
      float phase = static_cast<float>(frame) / 60.0f * (0.2f + 0.01f * static_cast<float>(i % 17));
      animators[i]->setFloat("Speed", 2.5f + 2.5f * std::sin(phase + static_cast<float>(i)));
    }
  }
};

void BM_AnimatorsFrame(benchmark::State& state) {
  Crowd crowd;
  int frame = 0;
  for (int i = 0; i < 120; ++i) crowd.drive(frame++), crowd.engine.tick(1.0f / 60);  // settle in
  for (auto _ : state) {
    crowd.drive(frame++);
    crowd.engine.tick(1.0f / 60);
  }
  state.counters["humanoids"] = kHumanoids;
  state.counters["us_per_humanoid"] = benchmark::Counter(
      static_cast<double>(state.iterations()) * kHumanoids,
      benchmark::Counter::kIsRate | benchmark::Counter::kInvert, benchmark::Counter::kIs1000);
}
BENCHMARK(BM_AnimatorsFrame)->Unit(benchmark::kMicrosecond);

void BM_RawClipSampling(benchmark::State& state) {
  Crowd crowd;
  auto walk = AssetDatabase::instance().load<AnimationClip>("anim/humanoid/walk.clip.json");
  // Resolve every curve's bone once, as a hand-written player would.
  std::vector<std::vector<Transform*>> targets;
  for (Animator* a : crowd.animators) {
    std::vector<Transform*> row;
    for (const ClipCurve& c : walk->curves()) row.push_back(a->transform().find(c.path));
    targets.push_back(std::move(row));
  }
  double t = 0;
  for (auto _ : state) {
    t += 1.0 / 60;
    const float ct = static_cast<float>(std::fmod(t, walk->length()));
    for (auto& row : targets) {
      for (size_t i = 0; i < row.size(); ++i) {
        const ClipCurve& c = walk->curves()[i];
        if (c.property == ClipProperty::Rotation)
          row[i]->setLocalRotation(c.sampleRotation(ct));
        else
          row[i]->setLocalPosition(c.sampleVector(ct));
      }
    }
    benchmark::ClobberMemory();
  }
  state.counters["humanoids"] = kHumanoids;
}
BENCHMARK(BM_RawClipSampling)->Unit(benchmark::kMicrosecond);

}  // namespace
