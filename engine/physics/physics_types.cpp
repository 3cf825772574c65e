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
  r.add<Collider, Component>("Collider");
  r.add<BoxCollider, Collider>("BoxCollider");
  r.add<SphereCollider, Collider>("SphereCollider");
  r.add<CapsuleCollider, Collider>("CapsuleCollider");
  r.add<MeshCollider, Collider>("MeshCollider");
  r.add<CharacterController, Collider>("CharacterController");
  r.add<Rigidbody, Component>("Rigidbody");
  r.add<CharacterJoint, Component>("CharacterJoint");
}

}  // namespace engine
