// ClassWide<T>: a class-wide (static) field of a game component. Each one registers a reset to
// its initial value with the class-wide state registry; application start and every test world
// call ClassWideRegistry::resetAll(), so `static inline ClassWide<int> lifeValue{4};` is 4 at the
// start of every run and keeps its value across scene loads.
//
// A class-wide value that tools should see (the state dump, the inspector) is also named, next to
// the class's reflected fields: `t.classWide("lifeValue", PlayersLives::lifeValue);` in
// `reflect` lists it as "PlayersLives.lifeValue" with the field type the reflection registry
// knows for it.
#pragma once

#include <functional>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

namespace engine {

struct FieldType;

// A named class-wide value: "Class.field", its reflected type and where it lives.
struct ClassWideEntry {
  std::string name;
  const FieldType* type = nullptr;
  const void* address = nullptr;
};

class ClassWideRegistry {
 public:
  static void add(std::function<void()> reset);
  static void resetAll();
  static int count();
  // Names a value for tools; naming the same "Class.field" again replaces the entry.
  static void describe(std::string name, const FieldType* type, const void* address);
  // Every named value, sorted by name.
  static std::vector<ClassWideEntry> described();
};

template <class T>
class ClassWide {
 public:
  ClassWide() : ClassWide(T{}) {}
  ClassWide(T initial) : initial_(initial), value_(std::move(initial)) {
    ClassWideRegistry::add([this] { value_ = initial_; });
  }
  ClassWide(const ClassWide&) = delete;

  T& get() { return value_; }
  const T& get() const { return value_; }
  operator T&() { return value_; }
  operator const T&() const { return value_; }

  template <class U>
  ClassWide& operator=(U&& v) {
    value_ = std::forward<U>(v);
    return *this;
  }
  ClassWide& operator=(const ClassWide& o) {
    value_ = o.value_;
    return *this;
  }

  // For a Ref, `Instance->Method()` reaches the referenced object (and throws MissingReference
  // when there is none); for other class types it reaches the value's members.
  decltype(auto) operator->() {
    if constexpr (requires(T & t) { t.operator->(); })
      return (value_);
    else
      return &value_;
  }
  explicit operator bool() const requires requires(const T& t) { static_cast<bool>(t); }
  { return static_cast<bool>(value_); }

  ClassWide& operator++() {
    ++value_;
    return *this;
  }
  ClassWide& operator--() {
    --value_;
    return *this;
  }
  T operator++(int) {
    T old = value_;
    ++value_;
    return old;
  }
  T operator--(int) {
    T old = value_;
    --value_;
    return old;
  }
  template <class U>
  ClassWide& operator+=(const U& v) {
    value_ += v;
    return *this;
  }
  template <class U>
  ClassWide& operator-=(const U& v) {
    value_ -= v;
    return *this;
  }

 private:
  T initial_;
  T value_;
};

}  // namespace engine
