// Component and Behaviour: the pieces game and engine code attach to a GameObject.
//
// Component is anything attached to an object (a transform, a collider, a renderer, a script).
// It has an enabled flag and the lifecycle calls awake() (once, when its object is first
// active), onEnable()/onDisable() (each time it becomes active-and-enabled or stops being so)
// and onDestroy(). Behaviour is a component the engine calls every frame: start() once before
// its first update, update(), fixedUpdate(), lateUpdate(), and the physics and focus callbacks.
// Behaviours run routines (C++20 coroutines, see routine.h) and scheduled member calls.
//
// The frame order and the exact rules are written down in engine/core/README.md.
#pragma once

#include "engine/core/fwd.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"

#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <string_view>
#include <type_traits>

namespace engine {

class Component : public Object {
 public:
  Component() = default;
  ~Component() override;

  GameObject& gameObject() const { return *gameObject_; }
  Transform& transform() const;
  const std::string& name() const;
  const std::string& tag() const;
  bool compareTag(std::string_view tag) const;

  bool enabled() const { return enabled_; }
  void setEnabled(bool enabled);
  // Enabled and its object active in the hierarchy.
  bool isActiveAndEnabled() const { return activeAndEnabled_; }

  template <class T>
  T* getComponent() const;
  template <class T>
  T* getComponentInChildren(bool includeInactive = false) const;
  template <class T>
  T* getComponentInParent() const;

  // The registered type (name, fields, operations); nullptr for unregistered types.
  const TypeInfo* typeInfo() const;
  std::string typeName() const;

  virtual void awake() {}
  virtual void onEnable() {}
  virtual void onDisable() {}
  virtual void onDestroy() {}
  // Its object goes back into an object pool (after onDisable): put whatever it changed at run
  // time back to how a new copy starts, so the next life does not see the last one.
  virtual void resetForReuse() {}

  // No fields of its own (the enabled flag is read by the loader itself).
  static constexpr const char* kTypeName = "Component";
  static void reflect(TypeBuilder<Component>&) {}

 private:
  friend class GameObject;
  friend class Engine;
  GameObject* gameObject_ = nullptr;
  bool enabled_ = true;
  bool activeAndEnabled_ = false;
  bool awoken_ = false;
  bool destroyed_ = false;
};

class Behaviour : public Component {
 public:
  ~Behaviour() override;

  static constexpr const char* kTypeName = "Behaviour";
  static void reflect(TypeBuilder<Behaviour>&) {}

  virtual void start() {}
  // A behaviour whose type does not override one of these is never put in that call's list (an
  // empty update costs nothing). The engine learns which ones a type overrides when the object
  // is made (addComponent<T>, or the registered type's create); an override may call the base.
  virtual void update() {}
  virtual void fixedUpdate() {}
  virtual void lateUpdate() {}

  virtual void onTriggerEnter(Collider& other) {}
  virtual void onTriggerExit(Collider& other) {}
  virtual void onCollisionEnter(const Collision& collision) {}
  virtual void onCollisionExit(const Collision& collision) {}
  // The character capsule touched `hit` while moving (sent to the capsule's object).
  virtual void onControllerColliderHit(const ControllerColliderHit& hit) {}
  virtual void onApplicationFocus(bool focused) {}

  // Routines: start one, stop one, stop all of this behaviour's. A routine runs at once until
  // its first wait. Starting one on an inactive object logs a warning and does nothing.
  struct RoutineId {
    uint64_t value = 0;
    explicit operator bool() const { return value != 0; }
  };
  RoutineId startRoutine(Routine routine);
  void stopRoutine(RoutineId id);
  void stopAllRoutines();

  // Calls `method` after `delay` seconds of game time (scaled). Scheduled calls keep going while
  // the behaviour is disabled or its object inactive, and end when it is destroyed.
  template <class T>
  void invoke(void (T::*method)(), float delay);
  template <class T>
  void invokeRepeating(void (T::*method)(), float firstDelay, float period);
  // By operation name (through the reflection registry).
  void invoke(std::string_view operation, float delay);
  void invokeRepeating(std::string_view operation, float firstDelay, float period);
  template <class T>
  void cancelInvoke(void (T::*method)());
  void cancelInvoke(std::string_view operation);
  void cancelInvoke();  // all of this behaviour's
  template <class T>
  bool isInvoking(void (T::*method)()) const;
  bool isInvoking(std::string_view operation) const;
  bool isInvoking() const;

 private:
  friend class Engine;
  template <class T>
  friend void detail::noteBehaviourCalls(Component* c);
  void scheduleInvoke(std::string key, std::function<void()> call, float delay, float period);
  // The key of a member function: '#' and the pointer's bytes. A pointer with no `this`
  // adjustment (the usual case: a code word, then a zero adjustment word) keeps its code word
  // alone, so the key fits a string's inline buffer and scheduling a call allocates nothing.
  template <class M>
  static std::string methodKey(M method) {
    unsigned char bytes[sizeof(M)];
    std::memcpy(bytes, &method, sizeof(M));
    size_t used = sizeof(M);
    if constexpr (sizeof(M) == 2 * sizeof(void*)) {
      bool adjusted = false;
      for (size_t i = sizeof(void*); i < sizeof(M); ++i) adjusted = adjusted || bytes[i] != 0;
      if (!adjusted) used = sizeof(void*);
    }
    std::string key(used + 1, '\0');
    key[0] = '#';
    std::memcpy(key.data() + 1, bytes, used);
    return key;
  }
  // `(self->*method)()` as a std::function. The function keeps a callable of two words inline;
  // the object and a member pointer are three, so a pointer without adjustment travels as its
  // code word and is put back together when called (no allocation per scheduled call).
  template <class T>
  static std::function<void()> boundCall(T* self, void (T::*method)()) {
    using Method = void (T::*)();
    if constexpr (sizeof(Method) == 2 * sizeof(uintptr_t)) {
      uintptr_t words[2];
      std::memcpy(words, &method, sizeof(Method));
      if (words[1] == 0) {
        const uintptr_t code = words[0];
        return [self, code] {
          const uintptr_t parts[2] = {code, 0};
          Method m;
          std::memcpy(&m, parts, sizeof(Method));
          (self->*m)();
        };
      }
    }
    return [self, method] { (self->*method)(); };
  }

  bool started_ = false;
  bool startQueued_ = false;
  // Which per-frame calls the type overrides. A behaviour made without its type known (none of
  // the engine's paths do that) keeps all three and is called with the empty defaults.
  bool hasUpdate_ = true;
  bool hasFixedUpdate_ = true;
  bool hasLateUpdate_ = true;
  // Position in each of the engine's call lists (all, update, fixedUpdate, lateUpdate); -1 when
  // not in it.
  int listIndex_[4] = {-1, -1, -1, -1};
};

namespace detail {

// Whether T, or a class between T and Behaviour, overrides the call: `&T::update` has the type
// `void (Behaviour::*)()` exactly when no class below Behaviour declares its own update. Decided
// at compile time, so nothing runs an empty call to find out.
template <class T>
inline constexpr bool kOverridesUpdate = !std::is_same_v<decltype(&T::update), void (Behaviour::*)()>;
template <class T>
inline constexpr bool kOverridesFixedUpdate =
    !std::is_same_v<decltype(&T::fixedUpdate), void (Behaviour::*)()>;
template <class T>
inline constexpr bool kOverridesLateUpdate = !std::is_same_v<decltype(&T::lateUpdate), void (Behaviour::*)()>;

template <class T>
void noteBehaviourCalls(Component* c) {
  if constexpr (std::is_base_of_v<Behaviour, T>) {
    auto* b = static_cast<Behaviour*>(c);
    b->hasUpdate_ = kOverridesUpdate<T>;
    b->hasFixedUpdate_ = kOverridesFixedUpdate<T>;
    b->hasLateUpdate_ = kOverridesLateUpdate<T>;
  }
}

}  // namespace detail

template <class T>
void Behaviour::invoke(void (T::*method)(), float delay) {
  scheduleInvoke(methodKey(method), boundCall(static_cast<T*>(this), method), delay, -1.0f);
}

template <class T>
void Behaviour::invokeRepeating(void (T::*method)(), float firstDelay, float period) {
  scheduleInvoke(methodKey(method), boundCall(static_cast<T*>(this), method), firstDelay, period);
}

template <class T>
void Behaviour::cancelInvoke(void (T::*method)()) {
  cancelInvoke(std::string_view(methodKey(method)));
}

template <class T>
bool Behaviour::isInvoking(void (T::*method)()) const {
  return isInvoking(std::string_view(methodKey(method)));
}

}  // namespace engine

#include "engine/core/game_object.h"

namespace engine {
template <class T>
T* Component::getComponent() const {
  return gameObject_->getComponent<T>();
}
template <class T>
T* Component::getComponentInChildren(bool includeInactive) const {
  return gameObject_->getComponentInChildren<T>(includeInactive);
}
template <class T>
T* Component::getComponentInParent() const {
  return gameObject_->getComponentInParent<T>();
}
}  // namespace engine
