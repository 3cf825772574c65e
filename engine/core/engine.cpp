// Engine: creation and destruction, the current engine, and the error reports of callbacks.
#include "engine/core/engine.h"

#include "engine/core/assert.h"
#include "engine/core/log.h"
#include "engine/core/reflection.h"

namespace engine {
namespace {
Engine* gCurrent = nullptr;
}  // namespace

void Engine::makeCurrent(Engine* e) {
  gCurrent = e;
  EngineContext::setCurrent(e ? e->context_.get() : nullptr);
}

Engine::Engine(EngineConfig config) : config_(config), context_(std::make_unique<EngineContext>()) {
  previous_ = gCurrent;
  makeCurrent(this);
  time_.fixedDeltaTime = config_.fixedDeltaTime;
  scenes_ = std::make_unique<SceneManager>(*this);
  scenes_->setDeterministic(config_.deterministicLoading);
  active_ = std::make_unique<Scene>("Untitled", "", -1);
  persistent_ = std::make_unique<Scene>("DontDestroyOnLoad", "", -1);
  templates_ = std::make_unique<Scene>("Templates", "", -1);
  // Room for a fight's worth of scheduled calls and timed removals (attack timers, bursts),
  // so the first busy moments of a level do not grow these lists mid-frame.
  invokes_.reserve(kReservedSchedule);
  pendingDestroys_.reserve(kReservedSchedule);
}

Engine::~Engine() {
  Engine* saved = gCurrent;
  makeCurrent(this);
  scenes_.reset();  // joins a background loader
  unloadScene(*active_);
  unloadScene(*persistent_);
  unloadScene(*templates_);
  for (auto& t : tasks_)
    if (t && t->top) t->top.destroy();
  tasks_.clear();
  objects_.clear();
  // A system may still look another up while it goes: each leaves its slot as it is destroyed.
  for (auto& s : systems_) {
    for (auto& slot : systemSlots_)
      if (slot == s.get()) slot = nullptr;
    s.reset();
  }
  systems_.clear();
  systemSlots_.clear();
  // The context goes last, while this engine is still current for anything its slots'
  // destructors reach (the preference store saves, for one).
  context_.reset();
  makeCurrent(saved == this ? previous_ : saved);
}

Engine* Engine::current() { return gCurrent; }

Engine& Engine::require() {
  ENGINE_ASSERT(gCurrent, "no engine is running");
  return *gCurrent;
}

void Engine::reportMissingReference(Component* c, const MissingReference& e, const char* callback) {
  std::string field;
  if (c) {
    if (const TypeInfo* t = c->typeInfo()) {
      for (const FieldInfo* f : t->allFields()) {
        void* addr = f->address(c);
        if (addr == e.refAddress())
          field = f->name;
        else if (f->type->kind == FieldKind::List && f->type->element->kind == FieldKind::ObjectRef) {
          for (size_t i = 0, n = f->type->size(addr); i < n; ++i)
            if (f->type->at(addr, i) == e.refAddress()) field = fmt::format("{}[{}]", f->name, i);
        }
        if (!field.empty()) break;
      }
    }
  }
  uint64_t id = c ? c->instanceId() : 0;
  if (!reportedMissing_.insert({id, field.empty() ? std::string(callback) : field}).second) return;
  std::string typeName = c ? c->typeName() : std::string("?");
  std::string objectName = c ? c->name() : std::string("?");
  if (field.empty()) {
    Log::error("MissingReference: {} on '{}' used an empty or destroyed reference in {}; it goes on",
               typeName, objectName, callback);
  } else {
    Log::error("MissingReference: the field '{}' of {} on '{}' is empty or destroyed (in {}); it goes on",
               field, typeName, objectName, callback);
  }
}

void Engine::reportException(Component* c, const std::exception& e, const char* callback) {
  Log::error("{} on '{}' failed in {}: {}", c ? c->typeName() : std::string("?"),
             c ? c->name() : std::string("?"), callback, e.what());
}

}  // namespace engine
