// Object: the base of everything a scene holds (game objects and their components). Each live
// object owns a slot in a process-wide table; a handle (slot index + generation) names it
// without keeping it alive, which is what Ref<T> is built on. Slots are never reused with the
// same generation, so a handle to a destroyed object stays dead even across test worlds.
// Main thread only.
#pragma once

#include <cstdint>
#include <string>

namespace engine {

struct ObjectHandle {
  uint32_t index = 0;  // 0 is the null handle
  uint32_t generation = 0;
  constexpr bool operator==(const ObjectHandle&) const = default;
};

class Object {
 public:
  Object();
  virtual ~Object();
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;

  ObjectHandle handle() const { return handle_; }
  // Unique per object for the whole run (never reused).
  uint64_t instanceId() const { return instanceId_; }

  static Object* resolve(ObjectHandle h);

 private:
  ObjectHandle handle_;
  uint64_t instanceId_;
};

}  // namespace engine
