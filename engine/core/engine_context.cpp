#include "engine/core/engine_context.h"

#include <atomic>

namespace engine {
namespace {
// Slot indices are handed out once per type and never change: they are not per-run state.
std::atomic<size_t> gNextIndex[2];
EngineContext* gCurrentContext = nullptr;
}  // namespace

size_t slot_detail::nextIndex(int family) { return gNextIndex[family].fetch_add(1); }

EngineContext::~EngineContext() {
  // A slot's destructor may touch another slot (even create one): take them one at a time.
  while (!order_.empty()) {
    size_t i = order_.back();
    order_.pop_back();
    void* object = slots_[i].object;
    slots_[i].object = nullptr;
    slots_[i].destroy(object);
  }
}

EngineContext& EngineContext::detached() {
  static EngineContext context;
  return context;
}

EngineContext& EngineContext::current() { return gCurrentContext ? *gCurrentContext : detached(); }

void EngineContext::setCurrent(EngineContext* context) { gCurrentContext = context; }

}  // namespace engine
