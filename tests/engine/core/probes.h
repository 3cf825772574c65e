// Small components that record what the engine calls on them, shared by the core tests.
#pragma once

#include "engine/core/engine.h"
#include "engine/core/reflection.h"

#include <string>
#include <vector>

namespace probes {

// Every lifecycle call appends "<name>.<call>" to one shared journal.
inline std::vector<std::string>& journal() {
  // One list for the whole program, so entries of earlier tests are still in it until somebody
  // clears it.
  static std::vector<std::string> j;
  return j;
}

// Counts starts, updates and fixed updates in plain members, and writes every lifecycle call to
// the journal. Only the label is a reflected field, so a scene file can tell several probes apart
// but cannot set the counters.
class Probe : public engine::Behaviour {
 public:
  static constexpr const char* kTypeName = "Probe";
  std::string label = "probe";
  int updates = 0;
  int starts = 0;
  int fixedUpdates = 0;
  void awake() override { note("awake"); }
  void onEnable() override { note("onEnable"); }
  void start() override {
    ++starts;
    note("start");
  }
  void fixedUpdate() override {
    ++fixedUpdates;
    note("fixedUpdate");
  }
  void update() override {
    ++updates;
    note("update");
  }
  void lateUpdate() override { note("lateUpdate"); }
  void onDisable() override { note("onDisable"); }
  void onDestroy() override { note("onDestroy"); }
  // A probe labelled "cam" that is updated adds "cam.update", so the journal shows the order of
  // calls across objects.
  void note(const std::string& what) { journal().push_back(label + "." + what); }
  static void reflect(engine::TypeBuilder<Probe>& t) { t.field("label", &Probe::label); }
};

// Holds references of every kind, for loading and copying tests.
class Holder : public engine::Behaviour {
 public:
  engine::Ref<engine::GameObject> target;
  engine::Ref<engine::Transform> targetTransform;
  engine::Ref<Probe> probe;
  std::vector<engine::Ref<engine::GameObject>> list;
  engine::Ref<engine::GameObject> prefab;
  int count = 0;
  float speed = 1.5f;
  std::string text;
  engine::Vector3 offset;
  std::vector<int> numbers;
  // What PokeWith and Poke leave behind for a test to read. Neither this nor the call count is
  // reflected.
  int lastArg = 0;
  int calls = 0;
  void Poke() { ++calls; }
  void PokeWith(int v) { lastArg = v; }
  static constexpr const char* kTypeName = "Holder";
  // The strings are the names that scene files use, so changing one breaks the scenes that set it,
  // even if the member keeps its name.
  static void reflect(engine::TypeBuilder<Holder>& t) {
    t.field("target", &Holder::target)
        .field("targetTransform", &Holder::targetTransform)
        .field("probe", &Holder::probe)
        .field("list", &Holder::list)
        .field("prefab", &Holder::prefab)
        .field("count", &Holder::count)
        .field("speed", &Holder::speed)
        .field("text", &Holder::text)
        .field("offset", &Holder::offset)
        .field("numbers", &Holder::numbers);
    // Operations are registered apart from fields. That is what lets a test reach them by name, as
    // in invokeRepeating("Poke"), and not just by member pointer.
    t.op("Poke", &Holder::Poke).op("PokeWith", &Holder::PokeWith);
  }
};

inline void registerProbeTypes() {
  auto& r = engine::TypeRegistry::instance();
  r.add<Probe, engine::Behaviour>();
  r.add<Holder, engine::Behaviour>();
}

}  // namespace probes
