/*
 * Answers lookups in the reflection registry and runs named operations on components. Registration
 * passes each new type through checkRegistration, which links earlier types to a base that arrives
 * late and reports name clashes. Lookups of fields and operations follow those base links upwards
 * from the most derived type. callOperation relies on that walk, then runs what it found through
 * the engine's guarded call.
 */
#include "engine/core/reflection.h"

#include "engine/core/engine.h"
#include "engine/core/log.h"

namespace engine {

const FieldInfo* StructInfo::findField(std::string_view n) const {
  for (const FieldInfo& f : fields)
    if (f.name == n) return &f;
  return nullptr;
}

// The walk starts at the type itself, so a field declared again under the same name in a derived
// type hides the base's.
const FieldInfo* TypeInfo::findField(std::string_view n) const {
  for (const TypeInfo* t = this; t; t = t->base)
    for (const FieldInfo& f : t->fields)
      if (f.name == n) return &f;
  return nullptr;
}

const OpInfo* TypeInfo::findOp(std::string_view n) const {
  for (const TypeInfo* t = this; t; t = t->base)
    for (const OpInfo& o : t->ops)
      if (o.name == n) return &o;
  return nullptr;
}

// Comparing addresses is enough because the registry keeps one TypeInfo per C++ type. A type
// counts as being itself.
bool TypeInfo::isA(const TypeInfo& other) const {
  for (const TypeInfo* t = this; t; t = t->base)
    if (t == &other) return true;
  return false;
}

std::vector<const FieldInfo*> TypeInfo::allFields() const {
  std::vector<const TypeInfo*> chain;
  for (const TypeInfo* t = this; t; t = t->base) chain.push_back(t);
  std::vector<const FieldInfo*> out;
  // The chain was collected derived first, say Rifle, Gun, Component; reading it backwards yields
  // Component's fields, then Gun's, then Rifle's.
  for (auto it = chain.rbegin(); it != chain.rend(); ++it)
    for (const FieldInfo& f : (*it)->fields) out.push_back(&f);
  return out;
}

TypeRegistry& TypeRegistry::instance() {
  static TypeRegistry r;
  return r;
}

void TypeRegistry::checkRegistration(TypeInfo& info, bool namesBase, bool hasReflect, bool isAbstract) {
  if (namesBase && !info.base) {
    Log::error(
        "Type registry: {} is registered before its base type; register the base first (its "
        "fields and operations are missing from {} until then)",
        info.name, info.name);
  }
  // Types registered earlier that name this one as their base get it now.
  for (auto& t : types_)
    if (!t->base && t->baseType == info.type && t.get() != &info) t->base = &info;
  if (auto it = byName_.find(info.name); it != byName_.end() && it->second != &info) {
    Log::error(
        "Type registry: the name '{}' is taken by another type; the new one is found by its "
        "C++ type only (declare its own kTypeName)",
        info.name);
  }
  if (!hasReflect && !isAbstract) {
    Log::warning(
        "Type registry: {} has no reflect(TypeBuilder<{}>&), so no field of it loads or "
        "copies; declare one (an empty one if it has no fields)",
        info.name, info.name);
  }
}

const TypeInfo* TypeRegistry::find(std::string_view name) const {
  auto it = byName_.find(std::string(name));
  return it == byName_.end() ? nullptr : it->second;
}

const TypeInfo* TypeRegistry::find(std::type_index t) const {
  auto it = byType_.find(t);
  return it == byType_.end() ? nullptr : it->second;
}

const StructInfo* TypeRegistry::findStruct(std::type_index t) const {
  auto it = structs_.find(t);
  return it == structs_.end() ? nullptr : it->second.get();
}

// typeid on a reference gives the object's dynamic type, so a component passed as its base is
// still looked up by its own class.
const TypeInfo* TypeRegistry::typeOf(const Component& c) const { return find(std::type_index(typeid(c))); }

std::vector<const TypeInfo*> TypeRegistry::all() const {
  std::vector<const TypeInfo*> out;
  for (auto& t : types_) out.push_back(t.get());
  return out;
}

bool callOperation(Component& c, std::string_view name, const OpArg& arg) {
  const TypeInfo* t = c.typeInfo();
  const OpInfo* op = t ? t->findOp(name) : nullptr;
  if (!op) {
    Log::warning("{} on '{}' has no operation named '{}'", c.typeName(), c.name(), name);
    return false;
  }
  Engine& e = Engine::require();
  e.guarded(&c, op->name.c_str(), [&] { op->call(&c, arg); });
  return true;
}

// A routine is created suspended. When the component is no behaviour, the routine is not moved
// from, so the caller's temporary destroys it before any of its body has run.
void startRoutineFromOperation(Component* c, Routine&& r) {
  if (auto* b = dynamic_cast<Behaviour*>(c)) {
    b->startRoutine(std::move(r));
  } else {
    Log::warning("{} is not a behaviour and cannot run a routine", c->typeName());
  }
}

}  // namespace engine
