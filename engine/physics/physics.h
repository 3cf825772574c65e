// Physics: the queries and settings game code uses, acting on the current engine's PhysicsWorld
// (Engine::current()). Queries see the poses of the last physics step plus every collider
// added since. With no world installed every query logs one error and finds nothing.
//
// Filters: layerMask has bit i set for layer i (LayerMask::getMask builds one); the default is
// every layer but "Ignore Raycast". Triggers are hit according to QueryTriggerInteraction, whose
// UseGlobal follows Physics::queriesHitTriggers() (true by default). Main thread only; the
// queries allocate nothing except raycastAll and overlapSphere's result vectors.
#pragma once

#include "engine/math/vector3.h"
#include "engine/physics/fwd.h"
#include "engine/physics/raycast_hit.h"

#include <limits>
#include <vector>

namespace engine {

enum class QueryTriggerInteraction { UseGlobal, Ignore, Collide };

class Physics {
 public:
  static constexpr int kAllLayers = ~0;
  static constexpr int kDefaultRaycastLayers = ~(1 << 2);  // all but "Ignore Raycast"
  static constexpr float kInfinity = std::numeric_limits<float>::infinity();

  // First hit of a ray; `direction` need not be unit length (zero finds nothing). An infinite
  // maxDistance is a very long ray (10 km). A ray that starts inside a collider does not hit it.
  static bool raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit,
                      float maxDistance = kInfinity, int layerMask = kDefaultRaycastLayers,
                      QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
  static bool raycast(const Vector3& origin, const Vector3& direction, float maxDistance = kInfinity,
                      int layerMask = kDefaultRaycastLayers,
                      QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
  // Every hit along the ray, nearest first, one per collider.
  static std::vector<RaycastHit> raycastAll(
      const Vector3& origin, const Vector3& direction, float maxDistance = kInfinity,
      int layerMask = kDefaultRaycastLayers,
      QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
  // First hit on the segment from start to end.
  static bool linecast(const Vector3& start, const Vector3& end, RaycastHit& hit,
                       int layerMask = kDefaultRaycastLayers,
                       QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
  // First collider a sphere of `radius` meets when swept from origin along direction. Colliders
  // the sphere already overlaps at the origin are not reported.
  static bool sphereCast(const Vector3& origin, float radius, const Vector3& direction, RaycastHit& hit,
                         float maxDistance = kInfinity, int layerMask = kDefaultRaycastLayers,
                         QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
  // Every collider touching or inside the sphere (each collider once, in no set order).
  static std::vector<Collider*> overlapSphere(
      const Vector3& center, float radius, int layerMask = kAllLayers,
      QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
  // Whether any collider touches the sphere.
  static bool checkSphere(const Vector3& center, float radius, int layerMask = kDefaultRaycastLayers,
                          QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);

  static Vector3 gravity();
  static void setGravity(const Vector3& g);
  static bool queriesHitTriggers();
  static void setQueriesHitTriggers(bool hit);
  // Pushes every transform change to the world now (queries otherwise see the last step's poses).
  static void syncTransforms();

  // The current engine's world, or nullptr (logs once per engine when missing).
  static PhysicsWorld* world();
};

}  // namespace engine
