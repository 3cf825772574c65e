// The cost of the engine's per-frame update dispatch against a plain loop of virtual calls over
// the same 10,000 behaviours (each with an empty update()). Target: engine <= 1.5x raw.
#include "engine/core/core_types.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"

#include <benchmark/benchmark.h>

namespace {

constexpr int kBehaviours = 10000;

class Empty : public engine::Behaviour {
 public:
  void update() override { benchmark::ClobberMemory(); }
};

struct Fixture {
  engine::Engine engine{engine::EngineConfig{.headless = true}};
  std::vector<engine::Behaviour*> raw;
  Fixture() {
    engine::Log::setConsoleEnabled(false);
    for (int i = 0; i < kBehaviours; ++i) {
      auto* go = engine.createGameObject("B");
      raw.push_back(go->addComponent<Empty>());
    }
    engine.tick(1.0f / 60.0f);  // starts, and drops the calls the type lacks
  }
};

void updateDispatchEngine(benchmark::State& state) {
  Fixture f;
  for (auto _ : state) f.engine.tick(1.0f / 60.0f);
  state.SetItemsProcessed(state.iterations() * kBehaviours);
}

void updateDispatchRaw(benchmark::State& state) {
  Fixture f;
  for (auto _ : state)
    for (engine::Behaviour* b : f.raw) b->update();
  state.SetItemsProcessed(state.iterations() * kBehaviours);
}

const bool registered = [] {
  benchmark::RegisterBenchmark("BM_UpdateDispatch/engine", updateDispatchEngine);
  benchmark::RegisterBenchmark("BM_UpdateDispatch/raw", updateDispatchRaw);
  return true;
}();

}  // namespace
