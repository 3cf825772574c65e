// SweptDynamicsWorld: Bullet's discrete dynamics world with continuous collision for every
// fast body. Bullet sweeps a moving body against the world only when the body's shape is
// convex; every body here is a compound of its colliders (even a grenade with one sphere), so
// without this a small, fast body (a thrown grenade, a casing) moves several of its own sizes
// in one step and passes through a floor or a wall that has no thickness (the labyrinth's
// triangle meshes).
#pragma once

#include <btBulletDynamicsCommon.h>

namespace engine::physics_detail {

class SweptDynamicsWorld : public btDiscreteDynamicsWorld {
 public:
  using btDiscreteDynamicsWorld::btDiscreteDynamicsWorld;

 protected:
  // Moves each awake body to where its velocity takes it in `timeStep`, unless a sphere of the
  // body's swept radius, moved the same way, meets something solid first: then the body stops
  // at the time of impact and the next step's contacts take it from there.
  void integrateTransforms(btScalar timeStep) override;
};

}  // namespace engine::physics_detail
