// The capsule's sweep: the nearest hit of a convex shape moved along a segment.
#include "engine/physics/world_impl.h"

#include <algorithm>

namespace engine {

using namespace physics_detail;

namespace {

// Bullet's convexSweepTest runs the narrow phase on everything the swept bounds cross, also far
// behind the first hit; this walk skips candidates whose bounds start beyond the best hit so
// far, which is most of them in a labyrinth.
struct SweepWalk final : btBroadphaseRayCallback {
  const btConvexShape* shape;
  btTransform from, to;
  btCollisionWorld::ConvexResultCallback& cb;
  btVector3 castMin, castMax, start, delta;

  SweepWalk(const btConvexShape* s, const btTransform& f, const btTransform& t,
            btCollisionWorld::ConvexResultCallback& c, const btVector3& mn, const btVector3& mx)
      : shape(s),
        from(f),
        to(t),
        cb(c),
        castMin(mn),
        castMax(mx),
        start(f.getOrigin()),
        delta(t.getOrigin() - f.getOrigin()) {
    btVector3 dir = delta.fuzzyZero() ? btVector3(0, 0, 0) : delta.normalized();
    for (int i = 0; i < 3; ++i) {
      m_rayDirectionInverse[i] = dir[i] == 0 ? btScalar(BT_LARGE_FLOAT) : 1 / dir[i];
      m_signs[i] = m_rayDirectionInverse[i] < 0;
    }
    m_lambda_max = dir.dot(delta);
  }

  bool process(const btBroadphaseProxy* proxy) override {
    if (cb.m_closestHitFraction == btScalar(0)) return false;
    if (!cb.needsCollision(const_cast<btBroadphaseProxy*>(proxy))) return true;
    // Entry of the shape's centre into the candidate's bounds grown by the shape's own.
    btVector3 mn = proxy->m_aabbMin - castMax, mx = proxy->m_aabbMax - castMin;
    btScalar t0 = 0, t1 = 1;
    for (int i = 0; i < 3; ++i) {
      if (std::fabs(delta[i]) < btScalar(1e-12)) {
        if (start[i] < mn[i] || start[i] > mx[i]) return true;
        continue;
      }
      btScalar a = (mn[i] - start[i]) / delta[i], b = (mx[i] - start[i]) / delta[i];
      if (a > b) std::swap(a, b);
      t0 = std::max(t0, a);
      t1 = std::min(t1, b);
      if (t0 > t1) return true;
    }
    if (t0 >= cb.m_closestHitFraction) return true;
    auto* o = static_cast<btCollisionObject*>(proxy->m_clientObject);
    btCollisionWorld::objectQuerySingle(shape, from, to, o, o->getCollisionShape(), o->getWorldTransform(),
                                        cb, 0);
    return true;
  }
};

}  // namespace

void PhysicsWorld::Impl::sweep(const btConvexShape* shape, const btVector3& from, const btVector3& to,
                               btCollisionWorld::ConvexResultCallback& cb) {
  btTransform a(btQuaternion::getIdentity(), from), b(btQuaternion::getIdentity(), to);
  btVector3 mn, mx;
  shape->getAabb(btTransform::getIdentity(), mn, mx);
  SweepWalk walk(shape, a, b, cb, mn, mx);
  broadphase.rayTest(from, to, walk, mn, mx);
}

}  // namespace engine
