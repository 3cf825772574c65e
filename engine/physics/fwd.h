// Forward declarations of the physics module's types, for headers that only pass them around
// (game components that hold a Ref<Rigidbody> or take a RaycastHit by reference).
#pragma once

namespace engine {
class PhysicsWorld;
class Collider;
class BoxCollider;
class SphereCollider;
class CapsuleCollider;
class MeshCollider;
class Rigidbody;
class CharacterController;
class CharacterJoint;
class Physics;
class LayerMask;
struct RaycastHit;
struct Collision;
struct ContactPoint;
struct ControllerColliderHit;

// Internal records the world keeps for each registered piece; defined in world_impl.h.
namespace physics_detail {
struct ColliderProxy;
struct BodyProxy;
struct JointProxy;
}  // namespace physics_detail
}  // namespace engine
