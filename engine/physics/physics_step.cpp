// One physics step's bookkeeping around Bullet: components and transforms into the world
// before the step, body poses back into transforms after it.
#include "engine/physics/world_impl.h"

#include "engine/core/game_object.h"
#include "engine/physics/rigidbody.h"

#include <algorithm>

namespace engine {

using namespace physics_detail;

void PhysicsWorld::Impl::sync() {
  for (size_t i = 0; i < bodies.size(); ++i) syncBody(*bodies[i]);
  for (size_t i = 0; i < colliders.size(); ++i) {
    ColliderProxy& p = *colliders[i];
    if (p.body) {
      if (p.collider->isTrigger != p.trigger) {
        detach(p);
        attach(p);
      }
      continue;
    }
    syncOwn(p);
  }
  for (auto& j : joints) buildJoint(*j);
  if (addedSinceOptimize >= 64) {
    // A level just loaded: rebalance the broadphase trees once, which makes every ray and
    // sweep through a large static labyrinth markedly cheaper than the insertion-built tree.
    broadphase.optimize();
    addedSinceOptimize = 0;
  }
  dirty = false;
}

void PhysicsWorld::Impl::writeBack() {
  if (writeBackOrderDirty) {
    writeBackOrder.clear();
    for (auto& b : bodies) {
      b->depth = depthOf(b->rb->transform());
      writeBackOrder.push_back(b.get());
    }
    // Parents first: writing a parent's pose moves its children, which are written after.
    std::stable_sort(writeBackOrder.begin(), writeBackOrder.end(),
                     [](const BodyProxy* x, const BodyProxy* y) { return x->depth < y->depth; });
    writeBackOrderDirty = false;
  }
  for (BodyProxy* b : writeBackOrder) {
    if (!b->body || !b->inWorld || b->appliedKinematic) continue;
    if (!b->body->isActive() && b->written) continue;
    const btTransform& com = b->body->getWorldTransform();
    btTransform origin = com * btTransform(btQuaternion::getIdentity(), -b->comLocal);
    Vector3 pos = fromBt(origin.getOrigin());
    Quaternion rot = fromBt(origin.getRotation()).normalized();
    Transform& t = b->rb->transform();
    t.setPosition(pos);
    t.setRotation(rot);
    // Store what the transform reads back, so the next sync sees no hand-made change.
    b->writtenPosition = t.position();
    b->writtenRotation = t.rotation();
    b->written = true;
  }
  // Triggers riding on bodies and children of moved bodies follow at the next sync.
}

}  // namespace engine
