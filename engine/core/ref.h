// Ref<T>: the one way a component refers to another object (a game object, a transform or a
// component). It is a weak handle with a generation check: a Ref to a destroyed object tests
// false exactly like an empty one, and never dangles. Dereferencing an empty Ref throws
// MissingReference; the engine loop catches it around every callback, logs one error naming the
// component, the field and the object, and goes on with the next component.
#pragma once

#include "engine/core/object.h"

#include <cstddef>
#include <exception>
#include <string>
#include <type_traits>
#include <typeinfo>

namespace engine {

class MissingReference : public std::exception {
 public:
  MissingReference(const void* refAddress, const std::type_info& target)
      : refAddress_(refAddress), target_(&target) {}
  const char* what() const noexcept override { return "missing reference"; }
  // Address of the Ref that was empty: the loop matches it against the component's fields.
  const void* refAddress() const { return refAddress_; }
  const std::type_info& targetType() const { return *target_; }

 private:
  const void* refAddress_;
  const std::type_info* target_;
};

template <class T>
class Ref {
 public:
  using element_type = T;

  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* object) : handle_(object ? static_cast<const Object*>(object)->handle() : ObjectHandle{}) {}
  Ref(T& object) : Ref(&object) {}
  template <class U>
  requires std::is_base_of_v<T, U> Ref(const Ref<U>& other) : handle_(other.handle()) {}

  // The object, or nullptr when empty or destroyed.
  T* get() const { return static_cast<T*>(Object::resolve(handle_)); }
  explicit operator bool() const { return Object::resolve(handle_) != nullptr; }
  T* operator->() const {
    T* p = get();
    if (!p) throw MissingReference(this, typeid(T));
    return p;
  }
  T& operator*() const { return *operator->(); }

  void reset() { handle_ = {}; }
  ObjectHandle handle() const { return handle_; }
  static Ref fromHandle(ObjectHandle h) {
    Ref r;
    r.handle_ = h;
    return r;
  }

  // Two Refs are equal when they name the same live object, or are both empty or dead.
  bool operator==(const Ref& o) const { return get() == o.get(); }
  bool operator==(const T* p) const { return get() == p; }
  bool operator==(std::nullptr_t) const { return get() == nullptr; }

 private:
  ObjectHandle handle_;
};

}  // namespace engine
