// PhysicsWorld: the Bullet world of one Engine. installPhysics(engine) adds it as the engine's
// physics system; it then owns every registered collider, body, joint and capsule, steps the
// simulation once per fixed step (EngineSystem::physicsStep), and after the step sends
// onTriggerEnter/Exit and onCollisionEnter/Exit to the behaviours of both objects (and of the
// body's object when a collider sits on a child of its Rigidbody). Game code talks to it through
// the Physics facade and the components; Bullet stays behind a private implementation.
//
// Event rules: triggers report when at least one side moves (a Rigidbody or a capsule);
// collisions report when at least one side is a dynamic body. A collider that is disabled or
// destroyed simply leaves its pairs, with no exit call. Callbacks go to every behaviour of an
// active object, in component order; exceptions are caught per callback. Main thread only.
#pragma once

#include "engine/core/engine_system.h"
#include "engine/math/vector3.h"
#include "engine/physics/fwd.h"
#include "engine/physics/physics.h"

#include <memory>

namespace engine {

class PhysicsWorld final : public EngineSystem {
 public:
  explicit PhysicsWorld(Engine& engine);
  ~PhysicsWorld() override;

  Engine& engine() const { return engine_; }

  Vector3 gravity() const { return gravity_; }
  void setGravity(const Vector3& g);
  bool queriesHitTriggers() const { return queriesHitTriggers_; }
  void setQueriesHitTriggers(bool hit) { queriesHitTriggers_ = hit; }

  void physicsStep(float dt) override;
  // Brings the Bullet world up to date with components and transforms (done before each step
  // and before a query when something was added since).
  void syncTransforms();

  // Queries (the Physics facade forwards here). See physics.h for the rules.
  bool raycast(const Vector3& origin, const Vector3& direction, RaycastHit* hit, float maxDistance,
               int layerMask, QueryTriggerInteraction triggers);
  std::vector<RaycastHit> raycastAll(const Vector3& origin, const Vector3& direction, float maxDistance,
                                     int layerMask, QueryTriggerInteraction triggers);
  bool sphereCast(const Vector3& origin, float radius, const Vector3& direction, RaycastHit* hit,
                  float maxDistance, int layerMask, QueryTriggerInteraction triggers);
  std::vector<Collider*> overlapSphere(const Vector3& center, float radius, int layerMask,
                                       QueryTriggerInteraction triggers);
  bool checkSphere(const Vector3& center, float radius, int layerMask, QueryTriggerInteraction triggers);

  // Counters for tests and the inspector.
  size_t colliderCount() const;
  size_t bodyCount() const;
  size_t jointCount() const;

  // Bullet behind the curtain: engine/physics/world_impl.h defines it. Benchmarks and the
  // module's own files use it; game code never does.
  struct Impl;
  Impl& impl() { return *impl_; }

  // The world of `engine`, or nullptr.
  static PhysicsWorld* of(const Engine* engine);

 private:
  Engine& engine_;
  std::unique_ptr<Impl> impl_;
  Vector3 gravity_{0.0f, -9.81f, 0.0f};
  bool queriesHitTriggers_ = true;
};

// Adds a PhysicsWorld to `engine` (once; a second call returns the first world).
PhysicsWorld& installPhysics(Engine& engine);
// Registers Collider, BoxCollider, SphereCollider, CapsuleCollider, MeshCollider, Rigidbody,
// CharacterController and CharacterJoint with the reflection registry.
void registerPhysicsTypes();

}  // namespace engine
