/*
 * Adds the physics component classes to the shared TypeRegistry, each paired with its direct base
 * class, so the registry knows the hierarchy.
 */
#include "engine/core/reflection.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/capsule_collider.h"
#include "engine/physics/character_controller.h"
#include "engine/physics/character_joint.h"
#include "engine/physics/mesh_collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/sphere_collider.h"

namespace engine {

void registerPhysicsTypes() {
  auto& r = TypeRegistry::instance();
  // Collider goes in before the five types that name it as their base; keep that order when adding
  // another collider.
  r.add<Collider, Component>();
  r.add<BoxCollider, Collider>();
  r.add<SphereCollider, Collider>();
  r.add<CapsuleCollider, Collider>();
  r.add<MeshCollider, Collider>();
  r.add<CharacterController, Collider>();
  r.add<Rigidbody, Component>();
  r.add<CharacterJoint, Component>();
}

}  // namespace engine
