/*
 * Copies values read from JSON into the fields of a state behaviour through untyped pointers, and
 * finds fields and behaviour types by name, giving nullptr for unknown ones.
 */
#include "engine/anim/state_machine_behaviour.h"

#include <cmath>

namespace engine {

// The casts are unchecked, so address(b) must point to an object of the type that `kind` names.
// False means the value does not fit and the field is unchanged: 3.5 is refused for an int field,
// while 3 is widened for a float one.
bool StateBehaviourField::assign(StateMachineBehaviour& b, const StateBehaviourValue& value) const {
  void* p = address(b);
  switch (kind) {
    case StateBehaviourFieldKind::Bool:
      if (auto* v = std::get_if<bool>(&value)) return *static_cast<bool*>(p) = *v, true;
      return false;
    case StateBehaviourFieldKind::Int:
      if (auto* v = std::get_if<int>(&value)) return *static_cast<int*>(p) = *v, true;
      // A whole number written as 3.0 still fits an int field.
      if (auto* v = std::get_if<float>(&value); v && std::floor(*v) == *v)
        return *static_cast<int*>(p) = static_cast<int>(*v), true;
      return false;
    case StateBehaviourFieldKind::Float:
      if (auto* v = std::get_if<float>(&value)) return *static_cast<float*>(p) = *v, true;
      if (auto* v = std::get_if<int>(&value)) return *static_cast<float*>(p) = static_cast<float>(*v), true;
      return false;
    case StateBehaviourFieldKind::String:
      if (auto* v = std::get_if<std::string>(&value)) return *static_cast<std::string*>(p) = *v, true;
      return false;
    case StateBehaviourFieldKind::Vector3:
      if (auto* v = std::get_if<Vector3>(&value)) return *static_cast<Vector3*>(p) = *v, true;
      return false;
  }
  return false;
}

const StateBehaviourField* StateBehaviourType::findField(std::string_view n) const {
  for (const StateBehaviourField& f : fields)
    if (f.name == n) return &f;
  return nullptr;
}

// Created on the first call, so static initialisers in other source files can use it whatever
// order they run in.
StateBehaviourRegistry& StateBehaviourRegistry::instance() {
  static StateBehaviourRegistry r;
  return r;
}

const StateBehaviourType* StateBehaviourRegistry::find(std::string_view name) const {
  auto it = types_.find(std::string(name));
  return it == types_.end() ? nullptr : it->second.get();
}

}  // namespace engine
