// The reflection registry: each component type registers, next to its class, its type name,
// its fields (name + member pointer) and its named operations. One registry powers scene and
// prefab loading, template copies (instantiate), named calls (animation events, UI bindings,
// invoke by name) and the inspector; no field is ever parsed by hand-written per-class code.
//
// A component class declares `static void reflect(TypeBuilder<MyType>& t);` and defines it in
// its .cpp:
//     void Gun_Script::reflect(TypeBuilder<Gun_Script>& t) {
//       t.field("currentAmmo", &Gun_Script::currentAmmo);
//       t.op("Reload", &Gun_Script::Reload);
//     }
// and its module's registration function calls `registry.add<Gun_Script, Behaviour>()`, which
// takes the name from `static constexpr const char* kTypeName = "Gun_Script";` in the class, the
// only place the name is written. Registration checks that the class derives from the base it
// names and declares its own kTypeName (at compile time) and that the base is registered first
// (an error names it otherwise, and the fields are joined when the base arrives). A type without
// `reflect` gets a warning: a misspelt `reflect` would otherwise register no fields silently; a
// type with no fields on purpose declares an empty one.
// Plain data structs used as fields (arrays of settings, say) register with `registry.structure`.
#pragma once

#include "engine/core/class_wide.h"
#include "engine/core/ref.h"
#include "engine/math/color.h"
#include "engine/math/quaternion.h"
#include "engine/math/vector2.h"
#include "engine/math/vector3.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <variant>
#include <vector>

namespace engine {

class Object;
class Component;
class GameObject;
class Transform;
class Routine;
struct TypeInfo;

// Base of every loadable asset (clips, materials, meshes, controllers...). Assets are shared and
// immutable once loaded; fields hold them as std::shared_ptr<T>.
class AssetBase {
 public:
  virtual ~AssetBase() = default;
  const std::string& assetPath() const { return assetPath_; }
  void setAssetPath(std::string p) { assetPath_ = std::move(p); }

 private:
  std::string assetPath_;
};

enum class FieldKind {
  Bool,
  Int,
  Float,
  Double,
  String,
  Vector2,
  Vector3,
  Quaternion,
  Color,
  Enum,
  ObjectRef,  // Ref<T>
  Asset,      // std::shared_ptr<T>, T an AssetBase
  List,       // std::vector<X>
  Struct,     // a registered plain struct
};

struct StructInfo;

// Type-erased operations on one C++ field type. One static instance per type.
struct FieldType {
  FieldKind kind;
  std::string typeName;
  void (*copy)(void* dst, const void* src) = nullptr;

  // ObjectRef
  std::type_index refTarget = typeid(void);
  ObjectHandle (*getHandle)(const void* field) = nullptr;
  void (*setHandle)(void* field, ObjectHandle h) = nullptr;
  // The object a reference to `go` means for this field type (the game object itself, its
  // transform, or its first component of the field's type); nullptr when none fits.
  Object* (*fromGameObject)(GameObject* go) = nullptr;
  // Whether `o` may be stored in this field.
  bool (*accepts)(Object* o) = nullptr;

  // Asset
  std::type_index assetType = typeid(void);
  void (*setAsset)(void* field, std::shared_ptr<AssetBase> a) = nullptr;
  const AssetBase* (*getAsset)(const void* field) = nullptr;

  // List
  const FieldType* element = nullptr;
  size_t (*size)(const void* list) = nullptr;
  void (*resize)(void* list, size_t n) = nullptr;
  void* (*at)(void* list, size_t i) = nullptr;

  // Struct
  std::type_index structType = typeid(void);

  // Enum (stored as int-sized underlying value)
  int (*getEnum)(const void* field) = nullptr;
  void (*setEnum)(void* field, int v) = nullptr;
  const std::vector<std::string>* enumNames = nullptr;
};

// Optional names for an enum's values, in order, for readable JSON ("Force", "Impulse"...).
template <class E>
struct EnumNames {
  static const std::vector<std::string>* names() { return nullptr; }
};

struct FieldInfo {
  std::string name;
  const FieldType* type;
  std::function<void*(void*)> address;  // object -> field address
};

struct StructInfo {
  std::string name;
  std::vector<FieldInfo> fields;
  const FieldInfo* findField(std::string_view n) const;
};

using OpArg = std::variant<std::monostate, int, float, bool, std::string>;
enum class OpArgKind { None, Int, Float, Bool, String };

struct OpInfo {
  std::string name;
  OpArgKind argKind = OpArgKind::None;
  std::function<void(Component*, const OpArg&)> call;
};

struct TypeInfo {
  std::string name;
  std::type_index type = typeid(void);
  const TypeInfo* base = nullptr;
  std::type_index baseType = typeid(void);             // the base named at registration
  std::function<std::unique_ptr<Component>()> create;  // empty for abstract types
  std::vector<FieldInfo> fields;
  std::vector<OpInfo> ops;
  bool (*isInstance)(const Component*) = nullptr;

  const FieldInfo* findField(std::string_view n) const;  // searches base types too
  const OpInfo* findOp(std::string_view n) const;        // searches base types too
  bool isA(const TypeInfo& other) const;
  // Every field of this type and its bases, bases first.
  std::vector<const FieldInfo*> allFields() const;
};

template <class T>
const FieldType& fieldTypeOf();

template <class C>
class TypeBuilder {
 public:
  explicit TypeBuilder(TypeInfo& info) : info_(info) {}

  template <class F>
  TypeBuilder& field(std::string name, F C::*member) {
    FieldInfo f;
    f.name = std::move(name);
    f.type = &fieldTypeOf<F>();
    f.address = [member](void* o) -> void* {
      return &(static_cast<C*>(static_cast<Component*>(o))->*member);
    };
    info_.fields.push_back(std::move(f));
    return *this;
  }

  // Names a class-wide (static) value of the class for tools, as "TypeName.name".
  template <class F>
  TypeBuilder& classWide(const std::string& name, ClassWide<F>& value) {
    ClassWideRegistry::describe(info_.name + "." + name, &fieldTypeOf<F>(), &value.get());
    return *this;
  }

  // A named operation with no argument or one int/float/bool/string argument. Operations that
  // return a Routine start it as a routine of the component.
  template <class R>
  TypeBuilder& op(std::string name, R (C::*method)()) {
    return addOp(std::move(name), OpArgKind::None,
                 [method](Component* c, const OpArg&) { callMember(static_cast<C*>(c), method); });
  }
  template <class R, class A>
  TypeBuilder& op(std::string name, R (C::*method)(A)) {
    using Arg = std::remove_cvref_t<A>;
    return addOp(std::move(name), argKindOf<Arg>(), [method](Component* c, const OpArg& a) {
      callMember(static_cast<C*>(c), method, convertArg<Arg>(a));
    });
  }

 private:
  TypeBuilder& addOp(std::string name, OpArgKind kind, std::function<void(Component*, const OpArg&)> fn) {
    info_.ops.push_back(OpInfo{std::move(name), kind, std::move(fn)});
    return *this;
  }
  template <class A>
  static constexpr OpArgKind argKindOf() {
    if constexpr (std::is_same_v<A, int>)
      return OpArgKind::Int;
    else if constexpr (std::is_same_v<A, float>)
      return OpArgKind::Float;
    else if constexpr (std::is_same_v<A, bool>)
      return OpArgKind::Bool;
    else {
      static_assert(std::is_same_v<A, std::string>, "operations take int, float, bool or string");
      return OpArgKind::String;
    }
  }
  template <class A>
  static A convertArg(const OpArg& a);
  template <class M, class... Args>
  static void callMember(C* c, M method, Args&&... args);

  TypeInfo& info_;
};

template <class S>
class StructBuilder {
 public:
  explicit StructBuilder(StructInfo& info) : info_(info) {}
  template <class F>
  StructBuilder& field(std::string name, F S::*member) {
    FieldInfo f;
    f.name = std::move(name);
    f.type = &fieldTypeOf<F>();
    f.address = [member](void* o) -> void* { return &(static_cast<S*>(o)->*member); };
    info_.fields.push_back(std::move(f));
    return *this;
  }

 private:
  StructInfo& info_;
};

class TypeRegistry {
 public:
  static TypeRegistry& instance();

  // Registers C (with fields from C::reflect when it has one) deriving from Base, under the name
  // C::kTypeName.
  template <class C, class Base = void>
  TypeInfo& add();
  template <class S>
  StructInfo& structure(std::string name, void (*describe)(StructBuilder<S>&));

  const TypeInfo* find(std::string_view name) const;
  const TypeInfo* find(std::type_index t) const;
  const StructInfo* findStruct(std::type_index t) const;
  // The registered type of a component object (its most derived registered type).
  const TypeInfo* typeOf(const Component& c) const;
  std::vector<const TypeInfo*> all() const;

 private:
  // The checks of add(): the base's presence, a name taken twice, a type without reflect.
  void checkRegistration(TypeInfo& info, bool namesBase, bool hasReflect, bool isAbstract);
  std::vector<std::unique_ptr<TypeInfo>> types_;
  std::unordered_map<std::string, TypeInfo*> byName_;
  std::unordered_map<std::type_index, TypeInfo*> byType_;
  std::unordered_map<std::type_index, std::unique_ptr<StructInfo>> structs_;
};

// Calls operation `name` on `c` with `arg`; logs a warning and returns false when the type has no
// such operation or the argument does not fit.
bool callOperation(Component& c, std::string_view name, const OpArg& arg = {});

// Starts a routine returned by a named operation (defined with Behaviour).
void startRoutineFromOperation(Component* c, Routine&& r);

}  // namespace engine

#include "engine/core/reflection_impl.h"
