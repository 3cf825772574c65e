// Template parts of the reflection registry (included by reflection.h only).
#pragma once

#include <string_view>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"

namespace engine {

namespace detail {

// These traits match the exact type and expose what it wraps, so makeFieldType can pick a branch
// and name the inner type at compile time.
template <class T>
struct IsRef : std::false_type {};
template <class T>
struct IsRef<Ref<T>> : std::true_type {
  using Target = T;
};
template <class T>
struct IsVector : std::false_type {};
template <class T, class A>
struct IsVector<std::vector<T, A>> : std::true_type {
  using Element = T;
};
template <class T>
struct IsSharedPtr : std::false_type {};
template <class T>
struct IsSharedPtr<std::shared_ptr<T>> : std::true_type {
  using Element = T;
};

// Assigns rather than constructs, so dst must already hold a live T. Copying an asset field shares
// the asset; copying a list copies its elements.
template <class T>
void copyValue(void* dst, const void* src) {
  *static_cast<T*>(dst) = *static_cast<const T*>(src);
}

// Builds the descriptor by choosing one branch at compile time. Only the function pointers of the
// chosen kind are set and the rest stay null, so callers must look at kind before calling through
// one.
template <class T>
FieldType makeFieldType() {
  FieldType t{};
  t.copy = &copyValue<T>;
  if constexpr (std::is_same_v<T, bool>) {
    t.kind = FieldKind::Bool, t.typeName = "bool";
  } else if constexpr (std::is_same_v<T, int>) {
    t.kind = FieldKind::Int, t.typeName = "int";
  } else if constexpr (std::is_same_v<T, float>) {
    t.kind = FieldKind::Float, t.typeName = "float";
  } else if constexpr (std::is_same_v<T, double>) {
    t.kind = FieldKind::Double, t.typeName = "double";
  } else if constexpr (std::is_same_v<T, std::string>) {
    t.kind = FieldKind::String, t.typeName = "string";
  } else if constexpr (std::is_same_v<T, Vector2>) {
    t.kind = FieldKind::Vector2, t.typeName = "Vector2";
  } else if constexpr (std::is_same_v<T, Vector3>) {
    t.kind = FieldKind::Vector3, t.typeName = "Vector3";
  } else if constexpr (std::is_same_v<T, Quaternion>) {
    t.kind = FieldKind::Quaternion, t.typeName = "Quaternion";
  } else if constexpr (std::is_same_v<T, Color>) {
    t.kind = FieldKind::Color, t.typeName = "Color";
  } else if constexpr (std::is_enum_v<T>) {
    t.kind = FieldKind::Enum, t.typeName = "enum";
    t.getEnum = [](const void* f) { return static_cast<int>(*static_cast<const T*>(f)); };
    // The integer is cast without a range check; a caller that reads numbers from data must check
    // them itself.
    t.setEnum = [](void* f, int v) { *static_cast<T*>(f) = static_cast<T>(v); };
    // Null unless EnumNames is specialised for this enum, so users of the names must handle their
    // absence.
    t.enumNames = EnumNames<T>::names();
  } else if constexpr (IsRef<T>::value) {
    using Target = typename IsRef<T>::Target;
    t.kind = FieldKind::ObjectRef;
    t.typeName = "Ref";
    t.refTarget = typeid(Target);
    t.getHandle = [](const void* f) { return static_cast<const T*>(f)->handle(); };
    t.setHandle = [](void* f, ObjectHandle h) { *static_cast<T*>(f) = T::fromHandle(h); };
    // Only the game object case passes a null go through; the transform and component cases
    // dereference it.
    t.fromGameObject = [](GameObject* go) -> Object* {
      if constexpr (std::is_same_v<Target, GameObject> || std::is_same_v<Target, Object>)
        return go;
      else if constexpr (std::is_same_v<Target, Transform>)
        return &go->transform();
      else
        return go->template getComponent<Target>();
    };
    // The cast of a null object yields null, so null is not accepted, and a class derived from
    // Target is.
    t.accepts = [](Object* o) { return dynamic_cast<Target*>(o) != nullptr; };
  } else if constexpr (IsSharedPtr<T>::value) {
    using A = typename IsSharedPtr<T>::Element;
    static_assert(std::is_base_of_v<AssetBase, A>, "shared_ptr fields hold assets");
    t.kind = FieldKind::Asset;
    t.typeName = "Asset";
    t.assetType = typeid(A);
    // An asset of another type casts to an empty pointer, which replaces the old value instead of
    // leaving it in place.
    t.setAsset = [](void* f, std::shared_ptr<AssetBase> a) {
      *static_cast<T*>(f) = std::dynamic_pointer_cast<A>(a);
    };
    t.getAsset = [](const void* f) -> const AssetBase* { return static_cast<const T*>(f)->get(); };
  } else if constexpr (IsVector<T>::value) {
    using E = typename IsVector<T>::Element;
    t.kind = FieldKind::List;
    t.typeName = "List";
    // Descriptors nest: a vector of vectors of int leads to List, then List, then Int. Each is a
    // static, so this pointer stays valid.
    t.element = &fieldTypeOf<E>();
    t.size = [](const void* l) { return static_cast<const T*>(l)->size(); };
    // Growing may move the elements, so addresses obtained from at before a resize must be fetched
    // again. Added elements are value-initialised.
    t.resize = [](void* l, size_t n) { static_cast<T*>(l)->resize(n); };
    // The index is not checked; it must be below what size returns.
    t.at = [](void* l, size_t i) -> void* {
      if constexpr (std::is_same_v<E, bool>) {
        return nullptr;  // std::vector<bool> has no element addresses: use std::vector<char>
      } else {
        return &(*static_cast<T*>(l))[i];
      }
    };
    static_assert(!std::is_same_v<E, bool>, "use std::vector<char> for a list of flags");
  } else {
    static_assert(std::is_class_v<T> && std::is_copy_assignable_v<T>,
                  "unsupported field type: register it as a structure");
    t.kind = FieldKind::Struct;
    t.typeName = "struct";
    // Only the type id is kept, so the structure's own fields are found later through findStruct
    // and it may be registered after the field that uses it.
    t.structType = typeid(T);
  }
  return t;
}

}  // namespace detail

// The function-local static gives each type one descriptor at a fixed address, which is why
// FieldInfo can hold a plain pointer to it.
template <class T>
const FieldType& fieldTypeOf() {
  static const FieldType type = detail::makeFieldType<T>();
  return type;
}

// Tries the exact type first, then converts between int and float. Float to int drops the
// fraction, so 2.9 becomes 2 and -2.9 becomes -2. An empty argument yields the default value, such
// as 0 for an int operation.
template <class C>
template <class A>
A TypeBuilder<C>::convertArg(const OpArg& a) {
  if (const A* v = std::get_if<A>(&a)) return *v;
  if constexpr (std::is_same_v<A, float>) {
    if (const int* i = std::get_if<int>(&a)) return static_cast<float>(*i);
  }
  if constexpr (std::is_same_v<A, int>) {
    if (const float* f = std::get_if<float>(&a)) return static_cast<int>(*f);
  }
  return A{};
}

// Calling a method that returns a Routine only creates it suspended, so it must be handed on to be
// started; dropped here, it would be destroyed without running. Other results are discarded.
template <class C>
template <class M, class... Args>
void TypeBuilder<C>::callMember(C* c, M method, Args&&... args) {
  using R = decltype((c->*method)(std::forward<Args>(args)...));
  if constexpr (std::is_same_v<R, Routine>) {
    startRoutineFromOperation(c, (c->*method)(std::forward<Args>(args)...));
  } else {
    (c->*method)(std::forward<Args>(args)...);
  }
}

template <class C, class Base>
TypeInfo& TypeRegistry::add() {
  static_assert(
      requires { C::kTypeName; },
      "declare static constexpr const char* kTypeName = \"TypeName\"; in the class");
  if constexpr (!std::is_void_v<Base>) {
    // A class that forgets its own kTypeName finds its base's through inheritance.
    // (Compared by text: the addresses of two statics are not constants in sanitizer builds.)
    if constexpr (requires { Base::kTypeName; })
      static_assert(std::string_view(C::kTypeName) != std::string_view(Base::kTypeName),
                    "declare kTypeName in the class itself; it sees its base's");
  }
  const std::string name = C::kTypeName;
  static_assert(std::is_base_of_v<Component, C>, "registered types are components");
  if constexpr (!std::is_void_v<Base>) {
    static_assert(std::is_base_of_v<Base, C> && !std::is_same_v<Base, C>,
                  "a registered type derives from the base it names");
  }
  // Registering a class again returns the first entry unchanged, so its fields and operations are
  // not added twice.
  if (auto it = byType_.find(typeid(C)); it != byType_.end()) return *it->second;
  auto info = std::make_unique<TypeInfo>();
  info->name = name;
  info->type = typeid(C);
  if constexpr (!std::is_void_v<Base>) {
    info->baseType = typeid(Base);
    auto b = byType_.find(typeid(Base));
    // Null when the base is not registered yet; baseType remembers which one to link when it
    // arrives.
    info->base = b != byType_.end() ? b->second : nullptr;
  }
  // An abstract class, or one without a default constructor, keeps an empty create, so callers
  // must test it first.
  if constexpr (!std::is_abstract_v<C> && std::is_default_constructible_v<C>) {
    info->create = [] {
      auto c = std::unique_ptr<Component>(new C());
      detail::noteBehaviourCalls<C>(c.get());
      return c;
    };
  }
  info->isInstance = [](const Component* c) { return dynamic_cast<const C*>(c) != nullptr; };
  if constexpr (requires(TypeBuilder<C> & b) { C::reflect(b); }) {
    TypeBuilder<C> builder(*info);
    C::reflect(builder);
  }
  // Moving the unique_ptr leaves the TypeInfo where it is on the heap, so this pointer, the maps
  // and other types' base links stay valid as types_ grows.
  TypeInfo* raw = info.get();
  types_.push_back(std::move(info));
  checkRegistration(
      *raw, !std::is_void_v<Base>, requires(TypeBuilder<C> & b) { C::reflect(b); }, std::is_abstract_v<C>);
  if (!byName_.count(name)) byName_[name] = raw;
  byType_[typeid(C)] = raw;
  return *raw;
}

// Describes S on the first call only; later calls return the same entry and ignore their name and
// describe. References into an unordered_map survive rehashing, so describe may register further
// structures while slot is in use.
template <class S>
StructInfo& TypeRegistry::structure(std::string name, void (*describe)(StructBuilder<S>&)) {
  auto& slot = structs_[typeid(S)];
  if (!slot) {
    slot = std::make_unique<StructInfo>();
    slot->name = std::move(name);
    StructBuilder<S> b(*slot);
    describe(b);
  }
  return *slot;
}

}  // namespace engine
