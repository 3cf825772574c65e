/*
 * Answers a component's questions through its object and the type registry, and hands a
 * behaviour's routines and scheduled calls to the current engine. Calls scheduled by operation
 * name or by member pointer meet in scheduleInvoke under a string key, which cancelInvoke and
 * isInvoking must match.
 */
#include "engine/core/component.h"

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/reflection.h"

namespace engine {

Component::~Component() = default;

// gameObject_ is dereferenced unchecked here and in the next three, so the component must already
// be attached.
Transform& Component::transform() const { return gameObject_->transform(); }
const std::string& Component::name() const { return gameObject_->name(); }
const std::string& Component::tag() const { return gameObject_->tag(); }
bool Component::compareTag(std::string_view tag) const { return gameObject_->compareTag(tag); }

void Component::setEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  // Before attachment only the flag changes; there is no object whose state the engine could
  // refresh.
  if (gameObject_)
    if (Engine* e = Engine::current()) e->refreshComponent(*this);
}

const TypeInfo* Component::typeInfo() const { return TypeRegistry::instance().typeOf(*this); }

std::string Component::typeName() const {
  const TypeInfo* t = typeInfo();
  return t ? t->name : std::string("Component");
}

Behaviour::~Behaviour() = default;

Behaviour::RoutineId Behaviour::startRoutine(Routine routine) {
  return Engine::require().startRoutine(*this, std::move(routine));
}

void Behaviour::stopRoutine(RoutineId id) { Engine::require().stopRoutine(*this, id); }
void Behaviour::stopAllRoutines() { Engine::require().stopAllRoutines(*this); }

void Behaviour::scheduleInvoke(std::string key, std::function<void()> call, float delay, float period) {
  Engine::require().scheduleInvoke(*this, std::move(key), std::move(call), delay, period);
}

// The period of -1 marks a single call, as in the member-pointer overload.
void Behaviour::invoke(std::string_view operation, float delay) { invokeRepeating(operation, delay, -1.0f); }

void Behaviour::invokeRepeating(std::string_view operation, float firstDelay, float period) {
  const TypeInfo* t = typeInfo();
  const OpInfo* op = t ? t->findOp(operation) : nullptr;
  // The name is resolved when scheduling, so an unknown one is logged now and nothing is queued.
  if (!op) {
    Log::warning("{} on '{}' has no operation '{}' to invoke", typeName(), name(), operation);
    return;
  }
  Behaviour* self = this;
  // The key is the bare name, while member-pointer keys start with '#', so cancelling by one form
  // misses calls scheduled by the other.
  scheduleInvoke(
      std::string(operation), [self, op] { op->call(self, OpArg{}); }, firstDelay, period);
}

void Behaviour::cancelInvoke(std::string_view operation) {
  if (Engine* e = Engine::current()) e->cancelInvoke(*this, operation);
}
void Behaviour::cancelInvoke() { cancelInvoke(std::string_view{}); }
bool Behaviour::isInvoking(std::string_view operation) const {
  Engine* e = Engine::current();
  return e && e->isInvoking(*this, operation);
}
bool Behaviour::isInvoking() const { return isInvoking(std::string_view{}); }

}  // namespace engine
