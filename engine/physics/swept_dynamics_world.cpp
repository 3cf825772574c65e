/*
 * Moves active dynamic bodies through a step and cuts a fast body's move short at the first solid
 * surface in its way. integrateTransforms predicts each pose and, when the motion exceeds the
 * body's threshold, sweeps a sphere along the path; SweepResult decides which hits count. After a
 * hit the pose is predicted again for just the time before impact.
 */
#include "engine/physics/swept_dynamics_world.h"

namespace engine::physics_detail {

namespace {

// The closest solid thing a moving body's swept sphere meets, leaving out the body itself,
// triggers, what the broadphase filters say it never touches, and anything it moves away from
// (a body sliding along the floor is not stopped by the floor under it).
class SweepResult : public btCollisionWorld::ClosestConvexResultCallback {
 public:
  // Reads the body's broadphase handle, which must not be null; integrateTransforms checks that
  // before it builds one.
  SweepResult(btCollisionObject* me, const btVector3& from, const btVector3& to, btDispatcher* dispatcher)
      : ClosestConvexResultCallback(from, to), me_(me), dispatcher_(dispatcher) {
    m_collisionFilterGroup = me->getBroadphaseHandle()->m_collisionFilterGroup;
    m_collisionFilterMask = me->getBroadphaseHandle()->m_collisionFilterMask;
  }

  bool needsCollision(btBroadphaseProxy* proxy) const override {
    auto* other = static_cast<btCollisionObject*>(proxy->m_clientObject);
    if (other == me_ || !ClosestConvexResultCallback::needsCollision(proxy)) return false;
    // Group and mask bits cannot express pairs told to ignore each other, so the dispatcher is
    // asked too.
    return dispatcher_->needsCollision(me_, other) && other->hasContactResponse();
  }

  btScalar addSingleResult(btCollisionWorld::LocalConvexResult& result, bool normalInWorldSpace) override {
    // Returning 1 without calling the base leaves the closest fraction as it was, so a rejected
    // hit does not hide another one.
    if (result.m_hitCollisionObject == me_ || !result.m_hitCollisionObject->hasContactResponse()) return 1.0f;
    btVector3 normal = normalInWorldSpace ? result.m_hitNormalLocal
                                          : result.m_hitCollisionObject->getWorldTransform().getBasis() *
                                                result.m_hitNormalLocal;
    // The normal points out of the surface. Over a floor with normal (0,1,0), a motion of (1,0,0)
    // gives 0 and is ignored, while (1,-1,0) gives -1 and counts.
    if (normal.dot(m_convexToWorld - m_convexFromWorld) >= 0.0f) return 1.0f;
    return ClosestConvexResultCallback::addSingleResult(result, normalInWorldSpace);
  }

 private:
  btCollisionObject* me_;
  btDispatcher* dispatcher_;
};

}  // namespace

void SweptDynamicsWorld::integrateTransforms(btScalar timeStep) {
  btTransform predicted;
  for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
    btRigidBody* body = m_nonStaticRigidBodies[i];
    body->setHitFraction(1.0f);
    if (!body->isActive() || body->isStaticOrKinematicObject()) continue;
    body->predictIntegratedTransform(timeStep, predicted);
    const btVector3 from = body->getWorldTransform().getOrigin();
    const btScalar squareMotion = (predicted.getOrigin() - from).length2();
    const btScalar threshold = body->getCcdSquareMotionThreshold();
    // Both sides are squared distances: a threshold of 0.01 means 0.1 m, so a move of 0.5 m (0.25)
    // is swept. A threshold of 0 turns the sweep off for that body.
    if (getDispatchInfo().m_useContinuous && threshold > 0.0f && squareMotion > threshold &&
        body->getBroadphaseHandle()) {
      btSphereShape sweptSphere(body->getCcdSweptSphereRadius());
      SweepResult hit(body, from, predicted.getOrigin(), getDispatcher());
      btTransform to = predicted;
      // Turning changes nothing for a sphere, so the sweep keeps the start rotation and tests
      // translation alone.
      to.setBasis(body->getWorldTransform().getBasis());
      convexSweepTest(&sweptSphere, body->getWorldTransform(), to, hit,
                      getDispatchInfo().m_allowedCcdPenetration);
      if (hit.hasHit() && hit.m_closestHitFraction < 1.0f) {
        body->setHitFraction(hit.m_closestHitFraction);
        // With a 0.02 s step and a hit at fraction 0.25, the body advances by 0.005 s. Its
        // velocity is left alone, so the next contacts still see the speed of the impact.
        body->predictIntegratedTransform(timeStep * hit.m_closestHitFraction, predicted);
        body->setHitFraction(0.0f);
      }
    }
    body->proceedToTransform(predicted);
  }
}

}  // namespace engine::physics_detail
