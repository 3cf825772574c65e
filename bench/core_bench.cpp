// The cost of the engine's per-frame update dispatch against a plain loop of virtual calls over
// the same 10,000 behaviours (each with an empty update()). Target: engine <= 1.5x raw.
// And Engine::system<T>() with 1 and with 30 systems installed: the lookup is a slot index, so
// both take the same time (O(1)), whichever system is asked for.
#include "engine/core/core_types.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"

#include <benchmark/benchmark.h>

#include <utility>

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

template <int N>
struct NumberedSystem : engine::EngineSystem {};

template <int... I>
void installSystems(engine::Engine& e, int count, std::integer_sequence<int, I...>) {
  ((I < count ? (void)e.addSystem<NumberedSystem<I>>() : (void)0), ...);
}

// Looks up the last system of `count` (the worst place for a search through a list) and the
// first one.
void systemLookup(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  engine::Engine e{engine::EngineConfig{.headless = true}};
  installSystems(e, count, std::make_integer_sequence<int, 30>{});
  for (auto _ : state) {
    benchmark::DoNotOptimize(e.system<NumberedSystem<0>>());
    if (count == 30)
      benchmark::DoNotOptimize(e.system<NumberedSystem<29>>());
    else
      benchmark::DoNotOptimize(e.system<NumberedSystem<0>>());
  }
  state.SetItemsProcessed(state.iterations() * 2);
}

const bool registered = [] {
  benchmark::RegisterBenchmark("BM_UpdateDispatch/engine", updateDispatchEngine);
  benchmark::RegisterBenchmark("BM_UpdateDispatch/raw", updateDispatchRaw);
  benchmark::RegisterBenchmark("BM_SystemLookup/systems", systemLookup)->Arg(1)->Arg(30);
  return true;
}();

}  // namespace
