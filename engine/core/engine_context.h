// EngineContext: the per-run state of one Engine that is not a frame system: the render
// registry, the asset cache, the layer names, the platform settings (Prefs, Application,
// Screen, Quality, Cursor), the random generator, the prefab cache, the scene-key handlers and
// the warn-once keys. Each kind of state is one slot, found in O(1) by a per-type index given
// out once per process; a slot is created on first use and destroyed with its engine (in the
// reverse order of creation), so two engines in one process never see each other's state.
//
// Modules keep their static facades (Prefs::getInt, Screen::width, ...): they reach
// EngineContext::current(), the context of the current engine. Code that runs with no engine at
// all (tools, unit tests of a facade on its own) gets the detached context, which no engine
// ever uses. Main thread only. See engine/core/README.md for the rule.
#pragma once

#include <cstddef>
#include <memory>
#include <vector>

namespace engine {

namespace slot_detail {
// Per-family counters: each type asking for a slot of a family gets the next index, once.
size_t nextIndex(int family);
template <int Family, class T>
size_t indexOf() {
  static const size_t index = nextIndex(Family);
  return index;
}
enum Family { kContextFamily = 0, kSystemFamily = 1 };
}  // namespace slot_detail

class EngineContext {
 public:
  EngineContext() = default;
  ~EngineContext();
  EngineContext(const EngineContext&) = delete;
  EngineContext& operator=(const EngineContext&) = delete;

  // The slot of T, default-constructed on first use.
  template <class T>
  T& get() {
    size_t i = slot_detail::indexOf<slot_detail::kContextFamily, T>();
    if (i >= slots_.size()) slots_.resize(i + 1);
    Slot& s = slots_[i];
    if (!s.object) {
      s.object = new T();
      s.destroy = [](void* p) { delete static_cast<T*>(p); };
      order_.push_back(i);
    }
    return *static_cast<T*>(s.object);
  }
  // The slot of T if it was created, else nullptr.
  template <class T>
  T* find() const {
    size_t i = slot_detail::indexOf<slot_detail::kContextFamily, T>();
    return i < slots_.size() ? static_cast<T*>(slots_[i].object) : nullptr;
  }
  size_t slotCount() const { return order_.size(); }

  // The current engine's context, or the detached one when no engine is current.
  static EngineContext& current();
  static EngineContext& detached();
  // Set by Engine whenever its current engine changes; nullptr selects the detached context.
  static void setCurrent(EngineContext* context);

 private:
  struct Slot {
    void* object = nullptr;
    void (*destroy)(void*) = nullptr;
  };
  std::vector<Slot> slots_;
  std::vector<size_t> order_;  // creation order, for destruction in reverse
};

}  // namespace engine
