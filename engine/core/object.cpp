/*
 * Keeps the slot table behind object handles: construction claims a slot, destruction retires it,
 * and resolve() turns a handle back into a pointer or null.
 */
#include "engine/core/object.h"

#include <vector>

namespace engine {
namespace {

struct Slot {
  Object* object = nullptr;
  uint32_t generation = 1;
};

struct ObjectTable {
  std::vector<Slot> slots{Slot{}};  // slot 0 is the null handle
  std::vector<uint32_t> freeList;
  uint64_t nextInstanceId = 1;
};

ObjectTable& table() {
  static ObjectTable t;
  return t;
}

}  // namespace

Object::Object() {
  auto& t = table();
  uint32_t index;
  // The most recently freed slot is reused first; its generation was already raised when it was
  // freed.
  if (!t.freeList.empty()) {
    index = t.freeList.back();
    t.freeList.pop_back();
  } else {
    index = static_cast<uint32_t>(t.slots.size());
    t.slots.push_back(Slot{});
  }
  t.slots[index].object = this;
  handle_ = {index, t.slots[index].generation};
  instanceId_ = t.nextInstanceId++;
}

Object::~Object() {
  auto& t = table();
  Slot& s = t.slots[handle_.index];
  s.object = nullptr;
  // A handle {5, 1} stops resolving here, and the next object in slot 5 gets {5, 2}.
  ++s.generation;
  t.freeList.push_back(handle_.index);
}

Object* Object::resolve(ObjectHandle h) {
  auto& t = table();
  if (h.index == 0 || h.index >= t.slots.size()) return nullptr;
  const Slot& s = t.slots[h.index];
  return s.generation == h.generation ? s.object : nullptr;
}

}  // namespace engine
