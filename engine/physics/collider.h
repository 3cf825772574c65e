// Collider: the base of every physics shape on a GameObject (box, sphere, capsule, triangle
// mesh, and the character capsule). A collider without a Rigidbody on its object or a parent is
// static scenery that still follows its transform when something moves it (doors, gates); one
// under a Rigidbody is part of that body. A trigger collider (isTrigger) blocks nothing and
// reports onTriggerEnter/onTriggerExit instead.
//
// Lifecycle: the collider joins the current engine's PhysicsWorld in onEnable and leaves it in
// onDisable, so enabling/disabling the component (or its object) switches it on and off at once.
// Field changes (size, radius, isTrigger...) are picked up at the next physics step or query.
// Main thread only.
#pragma once

#include "engine/core/component.h"
#include "engine/core/reflection.h"
#include "engine/math/vector3.h"
#include "engine/physics/fwd.h"

#include <cstdint>

namespace engine {

// The shape a collider asks the world to build, in the collider's local space and unscaled.
struct ColliderShape {
  enum class Kind : uint8_t { Box, Sphere, Capsule, Mesh, Character };
  Kind kind = Kind::Box;
  Vector3 center{};
  Vector3 size{1, 1, 1};  // box
  float radius = 0.5f;    // sphere, capsule
  float height = 2.0f;    // capsule: total height including both caps
  int direction = 1;      // capsule axis: 0 x, 1 y, 2 z
  uint64_t meshVersion = 0;
  bool operator==(const ColliderShape&) const = default;
};

class Collider : public Component {
 public:
  ~Collider() override;

  // Whether it is a trigger volume (reports entries, blocks nothing).
  bool isTrigger = false;
  // Offset of the shape from the object's origin, in local space.
  Vector3 center{};

  // The Rigidbody this collider moves with (on its object or the nearest parent), or nullptr.
  Rigidbody* attachedRigidbody() const;
  // The world-space bounds centre of the shape (object position plus the rotated centre).
  Vector3 worldCenter() const;
  // Whether the world holds this collider right now (enabled and its object active).
  bool isRegistered() const { return proxy_ != nullptr; }

  virtual ColliderShape shape() const = 0;

  void onEnable() override;
  void onDisable() override;

  static constexpr const char* kTypeName = "Collider";
  static void reflect(TypeBuilder<Collider>& t);

 protected:
  friend class PhysicsWorld;
  friend PhysicsWorld& installPhysics(Engine& engine);
  physics_detail::ColliderProxy* proxy_ = nullptr;
  PhysicsWorld* world_ = nullptr;
};

}  // namespace engine
