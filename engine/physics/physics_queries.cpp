// The world's queries: rays, sphere sweeps and sphere overlaps, with the layer and trigger
// filters applied per collider (also per child of a body's compound).
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/warn_once.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/world_impl.h"

#include <BulletCollision/CollisionDispatch/btCollisionWorld.h>
#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>

#include <algorithm>
#include <cmath>

namespace engine {

using namespace physics_detail;

namespace {

// Rays this long stand for "no limit": long enough for any level, short enough for floats.
constexpr float kLongestRay = 10000.0f;

bool finite(const Vector3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// A query Bullet can answer: finite numbers, a usable direction. NaNs from game maths find
// nothing instead of reaching Bullet's trees.
bool usable(const Vector3& origin, float directionLength, float maxDistance) {
  return finite(origin) && std::isfinite(directionLength) && directionLength > 1e-5f && maxDistance > 0.0f;
}

bool hitTriggersFor(const PhysicsWorld& w, QueryTriggerInteraction q) {
  switch (q) {
    case QueryTriggerInteraction::Ignore:
      return false;
    case QueryTriggerInteraction::Collide:
      return true;
    case QueryTriggerInteraction::UseGlobal:
      break;
  }
  return w.queriesHitTriggers();
}

// The child a ray or sweep result names inside a compound (-1 for other shapes).
int childIndexOf(const btCollisionObject* o, const btCollisionWorld::LocalShapeInfo* info) {
  if (o->getUserIndex() != kBodyObject || !info) return -1;
  return info->m_triangleIndex;
}

void fillHit(RaycastHit& hit, Collider* c, const btVector3& point, const btVector3& normal, float distance) {
  hit.point = fromBt(point);
  hit.normal = fromBt(normal.fuzzyZero() ? normal : normal.normalized());
  hit.distance = distance;
  hit.collider = c;
  hit.rigidbody = c->attachedRigidbody();
}

// Bullet's default ray-versus-convex test is approximate and can report a box the ray passes
// beside; the exact GJK cast is used for every shape not hit analytically.
constexpr unsigned kRayFlags = btTriangleRaycastCallback::kF_UseGjkConvexCastRaytest;

struct ClosestRay final : btCollisionWorld::RayResultCallback {
  ClosestRay() { m_flags = kRayFlags; }
  QueryFilter filter;
  Collider* collider = nullptr;
  btVector3 normal{0, 0, 0};

  bool needsCollision(btBroadphaseProxy* proxy) const override {
    return filter.acceptObject(static_cast<const btCollisionObject*>(proxy->m_clientObject));
  }
  btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
    Collider* c = resolveCollider(r.m_collisionObject, childIndexOf(r.m_collisionObject, r.m_localShapeInfo));
    // Bullet's cast reports a ray that starts inside a shape as a hit at 0: that is no hit.
    if (r.m_hitFraction <= 0 || !filter.acceptCollider(c)) return m_closestHitFraction;
    m_closestHitFraction = r.m_hitFraction;
    m_collisionObject = r.m_collisionObject;
    collider = c;
    normal = normalInWorldSpace ? r.m_hitNormalLocal
                                : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
    return r.m_hitFraction;
  }
};

// The engine's own walk of the broadphase for rays. Bullet's rayTest runs the narrow phase on
// every box whose bounds the ray crosses, even far behind the first hit; here each candidate's
// bounds are first checked against the nearest hit so far, and boxes and spheres (nearly all
// level geometry) are hit analytically. Other shapes go through Bullet's own rayTestSingle.
template <class Callback>
struct RayWalk final : btBroadphaseRayCallback {
  Callback& cb;
  btVector3 from, to, delta;
  btTransform fromT, toT;
  bool prune;  // closest-hit queries skip what lies behind the best hit

  RayWalk(Callback& c, const btVector3& f, const btVector3& t, bool closestOnly)
      : cb(c), from(f), to(t), delta(t - f), prune(closestOnly) {
    fromT.setIdentity();
    fromT.setOrigin(from);
    toT.setIdentity();
    toT.setOrigin(to);
    btVector3 dir = delta.normalized();
    for (int i = 0; i < 3; ++i) {
      m_rayDirectionInverse[i] = dir[i] == 0 ? btScalar(BT_LARGE_FLOAT) : 1 / dir[i];
      m_signs[i] = m_rayDirectionInverse[i] < 0;
    }
    m_lambda_max = dir.dot(delta);
  }

  // Entry fraction of the segment into an axis-aligned box; > 1 when it misses.
  btScalar entry(const btVector3& mn, const btVector3& mx) const {
    btScalar t0 = 0, t1 = 1;
    for (int i = 0; i < 3; ++i) {
      if (std::fabs(delta[i]) < btScalar(1e-12)) {
        if (from[i] < mn[i] || from[i] > mx[i]) return 2;
        continue;
      }
      btScalar inv = 1 / delta[i];
      btScalar a = (mn[i] - from[i]) * inv, b = (mx[i] - from[i]) * inv;
      if (a > b) std::swap(a, b);
      t0 = std::max(t0, a);
      t1 = std::min(t1, b);
      if (t0 > t1) return 2;
    }
    return t0;
  }

  void offer(const btCollisionObject* o, btScalar fraction, const btVector3& normal) {
    if (fraction >= cb.m_closestHitFraction) return;  // as Bullet's narrow phase does
    btCollisionWorld::LocalRayResult r(o, nullptr, normal, fraction);
    cb.addSingleResult(r, true);
  }

  bool process(const btBroadphaseProxy* proxy) override {
    if (cb.m_closestHitFraction == btScalar(0)) return false;
    const auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    if (!cb.needsCollision(const_cast<btBroadphaseProxy*>(proxy))) return true;
    if (prune && entry(proxy->m_aabbMin, proxy->m_aabbMax) >= cb.m_closestHitFraction) return true;
    const btCollisionShape* shape = o->getCollisionShape();
    const btTransform& t = o->getWorldTransform();
    switch (shape->getShapeType()) {
      case BOX_SHAPE_PROXYTYPE: {
        btVector3 half = static_cast<const btBoxShape*>(shape)->getHalfExtentsWithMargin();
        btTransform inv = t.inverse();
        btVector3 lf = inv * from, ld = inv.getBasis() * delta;
        btScalar t0 = -BT_LARGE_FLOAT, t1 = BT_LARGE_FLOAT;
        int axis = -1;
        btScalar sign = 1;
        for (int i = 0; i < 3; ++i) {
          if (std::fabs(ld[i]) < btScalar(1e-12)) {
            if (lf[i] < -half[i] || lf[i] > half[i]) return true;
            continue;
          }
          btScalar a = (-half[i] - lf[i]) / ld[i], b = (half[i] - lf[i]) / ld[i];
          btScalar s = -1;
          if (a > b) std::swap(a, b), s = 1;
          if (a > t0) t0 = a, axis = i, sign = s;
          t1 = std::min(t1, b);
          if (t0 > t1) return true;
        }
        // A ray that starts inside the box does not hit it.
        if (axis < 0 || t0 < 0 || t0 > 1) return true;
        btVector3 n(0, 0, 0);
        n[axis] = sign;
        offer(o, t0, t.getBasis() * n);
        return true;
      }
      case SPHERE_SHAPE_PROXYTYPE: {
        btScalar r = static_cast<const btSphereShape*>(shape)->getRadius();
        btVector3 m = from - t.getOrigin();
        btScalar a = delta.dot(delta), b = m.dot(delta), c = m.dot(m) - r * r;
        if (c <= 0) return true;  // starts inside
        btScalar disc = b * b - a * c;
        if (disc < 0 || b > 0) return true;
        btScalar f = (-b - std::sqrt(disc)) / a;
        if (f < 0 || f > 1) return true;
        offer(o, f, (m + delta * f).normalized());
        return true;
      }
      default:
        btCollisionWorld::rayTestSingle(fromT, toT, const_cast<btCollisionObject*>(o), shape, t, cb);
        return true;
    }
  }
};

struct AllRays final : btCollisionWorld::RayResultCallback {
  AllRays() { m_flags = kRayFlags; }
  QueryFilter filter;
  struct Hit {
    Collider* collider;
    btScalar fraction;
    btVector3 normal;
  };
  std::vector<Hit> hits;

  bool needsCollision(btBroadphaseProxy* proxy) const override {
    return filter.acceptObject(static_cast<const btCollisionObject*>(proxy->m_clientObject));
  }
  btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
    Collider* c = resolveCollider(r.m_collisionObject, childIndexOf(r.m_collisionObject, r.m_localShapeInfo));
    if (r.m_hitFraction <= 0 || !filter.acceptCollider(c)) return m_closestHitFraction;
    m_collisionObject = r.m_collisionObject;
    btVector3 n = normalInWorldSpace
                      ? r.m_hitNormalLocal
                      : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
    // One hit per collider: a mesh reports every triangle it crosses; keep the nearest.
    for (Hit& h : hits)
      if (h.collider == c) {
        if (r.m_hitFraction < h.fraction) h = {c, r.m_hitFraction, n};
        return m_closestHitFraction;
      }
    hits.push_back({c, r.m_hitFraction, n});
    return m_closestHitFraction;  // keep going to the end of the ray
  }
};

struct ClosestSweep final : btCollisionWorld::ConvexResultCallback {
  QueryFilter filter;
  btVector3 direction{0, 0, 0};
  Collider* collider = nullptr;
  const btCollisionObject* hitObject = nullptr;
  btVector3 normal{0, 0, 0};
  btVector3 point{0, 0, 0};

  bool needsCollision(btBroadphaseProxy* proxy) const override {
    return filter.acceptObject(static_cast<const btCollisionObject*>(proxy->m_clientObject));
  }
  btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorldSpace) override {
    Collider* c =
        resolveCollider(r.m_hitCollisionObject, childIndexOf(r.m_hitCollisionObject, r.m_localShapeInfo));
    if (!filter.acceptCollider(c)) return m_closestHitFraction;
    btVector3 n = normalInWorldSpace
                      ? r.m_hitNormalLocal
                      : r.m_hitCollisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
    // A shape the sphere already overlaps at the start is not a hit (it would be at distance 0
    // with a meaningless normal), nor is a surface the sweep is leaving.
    if (r.m_hitFraction <= 0.0f || n.dot(direction) >= 0.0f) return m_closestHitFraction;
    m_closestHitFraction = r.m_hitFraction;
    hitObject = r.m_hitCollisionObject;
    collider = c;
    normal = n;
    point = r.m_hitPointLocal;
    return r.m_hitFraction;
  }
};

struct SphereOverlap final : btCollisionWorld::ContactResultCallback {
  QueryFilter filter;
  const btCollisionObject* query = nullptr;
  std::vector<Collider*>* out = nullptr;
  bool any = false;
  bool stopAtFirst = false;

  bool needsCollision(btBroadphaseProxy* proxy) const override {
    if (stopAtFirst && any) return false;
    return filter.acceptObject(static_cast<const btCollisionObject*>(proxy->m_clientObject));
  }
  btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int index0,
                           const btCollisionObjectWrapper* w1, int, int index1) override {
    bool queryIs0 = w0->getCollisionObject() == query;
    const btCollisionObject* other = queryIs0 ? w1->getCollisionObject() : w0->getCollisionObject();
    accept(other, queryIs0 ? index1 : index0);
    return 0;
  }
  // A contact of the query with `other` (`index`: the compound child touched, or -1).
  void accept(const btCollisionObject* other, int index) {
    int child = other->getUserIndex() == kBodyObject ? index : -1;
    Collider* c = resolveCollider(other, child);
    if (!filter.acceptCollider(c)) return;
    any = true;
    if (out && std::find(out->begin(), out->end(), c) == out->end()) out->push_back(c);
  }
};

// The narrow phase of one query-child pair: every contact point goes to the overlap callback.
struct ChildContacts final : btManifoldResult {
  ChildContacts(const btCollisionObjectWrapper* a, const btCollisionObjectWrapper* b, SphereOverlap& cb,
                const btCollisionObject* other, int index)
      : btManifoldResult(a, b), cb_(cb), other_(other), index_(index) {}
  void addContactPoint(const btVector3&, const btVector3&, btScalar) override { cb_.accept(other_, index_); }

 private:
  SphereOverlap& cb_;
  const btCollisionObject* other_;
  int index_;
};

// btCollisionWorld::contactTest for checkSphere's probe, with compound bodies taken child by
// child. Bullet's compound algorithm fills arrays of child algorithms on the heap for every
// query, and enemies ask whether the player is near every frame; a child pair's algorithm comes
// from the dispatcher's pool. The children tested (their bounds overlap the probe's) and the
// contacts reported are the same; the order may differ, which a yes/no answer does not see.
struct SphereContactTest final : btBroadphaseAabbCallback {
  btCollisionWorld& world;
  btCollisionObject& probe;
  SphereOverlap& cb;
  btVector3 probeMin, probeMax;

  SphereContactTest(btCollisionWorld& w, btCollisionObject& p, SphereOverlap& c) : world(w), probe(p), cb(c) {
    probe.getCollisionShape()->getAabb(probe.getWorldTransform(), probeMin, probeMax);
  }
  void run() { world.getBroadphase()->aabbTest(probeMin, probeMax, *this); }

  bool process(const btBroadphaseProxy* proxy) override {
    auto* object = static_cast<btCollisionObject*>(proxy->m_clientObject);
    if (object == &probe || !cb.needsCollision(object->getBroadphaseHandle())) return true;
    btCollisionObjectWrapper probeWrap(nullptr, probe.getCollisionShape(), &probe, probe.getWorldTransform(),
                                       -1, -1);
    const btCollisionShape* shape = object->getCollisionShape();
    if (!shape->isCompound()) {
      btCollisionObjectWrapper objectWrap(nullptr, shape, object, object->getWorldTransform(), -1, -1);
      pair(probeWrap, objectWrap, object, -1, BT_CLOSEST_POINT_ALGORITHMS);
      return true;
    }
    const auto* compound = static_cast<const btCompoundShape*>(shape);
    // Bullet culls the children first with the compound's tree, in the compound's own space:
    // the probe's box there against each child's box, then both in world space.
    const btTransform& bodyWorld = object->getWorldTransform();
    btVector3 localMin, localMax;
    probe.getCollisionShape()->getAabb(bodyWorld.inverse() * probe.getWorldTransform(), localMin, localMax);
    const bool tree = compound->getDynamicAabbTree() != nullptr;
    btCollisionObjectWrapper bodyWrap(nullptr, shape, object, bodyWorld, -1, -1);
    for (int i = 0; i < compound->getNumChildShapes(); ++i) {
      if (!cb.needsCollision(object->getBroadphaseHandle())) break;  // stopAtFirst
      const btCollisionShape* child = compound->getChildShape(i);
      btVector3 childMin, childMax;
      if (tree) {
        child->getAabb(compound->getChildTransform(i), childMin, childMax);
        if (!TestAabbAgainstAabb2(localMin, localMax, childMin, childMax)) continue;
      }
      const btTransform childWorld = bodyWorld * compound->getChildTransform(i);
      child->getAabb(childWorld, childMin, childMax);
      if (!TestAabbAgainstAabb2(probeMin, probeMax, childMin, childMax)) continue;
      // As Bullet's compound pair does: the child first, tested with a contact algorithm.
      btCollisionObjectWrapper childWrap(&bodyWrap, child, object, childWorld, -1, i);
      pair(childWrap, probeWrap, object, i, BT_CONTACT_POINT_ALGORITHMS);
    }
    return true;
  }

  void pair(const btCollisionObjectWrapper& a, const btCollisionObjectWrapper& b,
            const btCollisionObject* other, int index, ebtDispatcherQueryType query) {
    btDispatcher* dispatcher = world.getDispatcher();
    btCollisionAlgorithm* algorithm = dispatcher->findAlgorithm(&a, &b, nullptr, query);
    if (!algorithm) return;
    ChildContacts result(&a, &b, cb, other, index);
    result.m_closestPointDistanceThreshold = cb.m_closestDistanceThreshold;
    algorithm->processCollision(&a, &b, world.getDispatchInfo(), &result);
    algorithm->~btCollisionAlgorithm();
    dispatcher->freeCollisionAlgorithm(algorithm);
  }
};

}  // namespace

bool PhysicsWorld::raycast(const Vector3& origin, const Vector3& direction, RaycastHit* hit,
                           float maxDistance, int layerMask, QueryTriggerInteraction triggers) {
  Impl& w = *impl_;
  w.syncIfDirty();
  float len = direction.magnitude();
  if (!usable(origin, len, maxDistance)) return false;
  float distance = std::min(maxDistance, kLongestRay);
  Vector3 dir = direction / len;
  btVector3 from = toBt(origin);
  btVector3 to = toBt(origin + dir * distance);
  ClosestRay cb;
  cb.m_collisionFilterGroup = kQuery;
  cb.filter.layerMask = layerMask;
  cb.filter.hitTriggers = hitTriggersFor(*this, triggers);
  RayWalk<ClosestRay> walk(cb, from, to, true);
  w.broadphase.rayTest(from, to, walk);
  if (!cb.collider) return false;
  if (hit)
    fillHit(*hit, cb.collider, from.lerp(to, cb.m_closestHitFraction), cb.normal,
            cb.m_closestHitFraction * distance);
  return true;
}

std::vector<RaycastHit> PhysicsWorld::raycastAll(const Vector3& origin, const Vector3& direction,
                                                 float maxDistance, int layerMask,
                                                 QueryTriggerInteraction triggers) {
  std::vector<RaycastHit> out;
  Impl& w = *impl_;
  w.syncIfDirty();
  float len = direction.magnitude();
  if (!usable(origin, len, maxDistance)) return out;
  float distance = std::min(maxDistance, kLongestRay);
  Vector3 dir = direction / len;
  btVector3 from = toBt(origin);
  btVector3 to = toBt(origin + dir * distance);
  AllRays cb;
  cb.m_collisionFilterGroup = kQuery;
  cb.filter.layerMask = layerMask;
  cb.filter.hitTriggers = hitTriggersFor(*this, triggers);
  RayWalk<AllRays> walk(cb, from, to, false);
  w.broadphase.rayTest(from, to, walk);
  std::sort(cb.hits.begin(), cb.hits.end(),
            [](const AllRays::Hit& a, const AllRays::Hit& b) { return a.fraction < b.fraction; });
  out.resize(cb.hits.size());
  for (size_t i = 0; i < cb.hits.size(); ++i)
    fillHit(out[i], cb.hits[i].collider, from.lerp(to, cb.hits[i].fraction), cb.hits[i].normal,
            cb.hits[i].fraction * distance);
  return out;
}

bool PhysicsWorld::sphereCast(const Vector3& origin, float radius, const Vector3& direction, RaycastHit* hit,
                              float maxDistance, int layerMask, QueryTriggerInteraction triggers) {
  Impl& w = *impl_;
  w.syncIfDirty();
  float len = direction.magnitude();
  if (!usable(origin, len, maxDistance) || !(radius > 0.0f) || !std::isfinite(radius)) return false;
  float distance = std::min(maxDistance, kLongestRay);
  Vector3 dir = direction / len;
  btSphereShape sphere(radius);
  ClosestSweep cb;
  cb.m_collisionFilterGroup = kQuery;
  cb.filter.layerMask = layerMask;
  cb.filter.hitTriggers = hitTriggersFor(*this, triggers);
  cb.direction = toBt(dir);
  w.sweep(&sphere, toBt(origin), toBt(origin + dir * distance), cb);
  if (!cb.collider) return false;
  if (hit) fillHit(*hit, cb.collider, cb.point, cb.normal, cb.m_closestHitFraction * distance);
  return true;
}

std::vector<Collider*> PhysicsWorld::overlapSphere(const Vector3& center, float radius, int layerMask,
                                                   QueryTriggerInteraction triggers) {
  std::vector<Collider*> out;
  Impl& w = *impl_;
  w.syncIfDirty();
  if (!(radius > 0.0f) || !std::isfinite(radius) || !finite(center)) return out;
  btSphereShape sphere(radius);
  btCollisionObject probe;
  probe.setCollisionShape(&sphere);
  probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), toBt(center)));
  SphereOverlap cb;
  cb.m_collisionFilterGroup = kQuery;
  cb.filter.layerMask = layerMask;
  cb.filter.hitTriggers = hitTriggersFor(*this, triggers);
  cb.query = &probe;
  cb.out = &out;
  w.world.contactTest(&probe, cb);
  return out;
}

bool PhysicsWorld::checkSphere(const Vector3& center, float radius, int layerMask,
                               QueryTriggerInteraction triggers) {
  Impl& w = *impl_;
  w.syncIfDirty();
  if (!(radius > 0.0f) || !std::isfinite(radius) || !finite(center)) return false;
  btSphereShape sphere(radius);
  btCollisionObject probe;
  probe.setCollisionShape(&sphere);
  probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), toBt(center)));
  SphereOverlap cb;
  cb.m_collisionFilterGroup = kQuery;
  cb.filter.layerMask = layerMask;
  cb.filter.hitTriggers = hitTriggersFor(*this, triggers);
  cb.query = &probe;
  cb.stopAtFirst = true;
  SphereContactTest(w.world, probe, cb).run();
  return cb.any;
}

// ---------------------------------------------------------------------------------------------
// The Physics facade

PhysicsWorld* Physics::world() {
  Engine* e = Engine::current();
  PhysicsWorld* w = PhysicsWorld::of(e);
  if (!w) {
    if (!e || warnOnce("physics.noWorld")) {
      Log::error("Physics: no physics world is running; call installPhysics() on the engine");
    }
  }
  return w;
}

bool Physics::raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit, float maxDistance,
                      int layerMask, QueryTriggerInteraction triggers) {
  PhysicsWorld* w = world();
  return w && w->raycast(origin, direction, &hit, maxDistance, layerMask, triggers);
}

bool Physics::raycast(const Vector3& origin, const Vector3& direction, float maxDistance, int layerMask,
                      QueryTriggerInteraction triggers) {
  PhysicsWorld* w = world();
  return w && w->raycast(origin, direction, nullptr, maxDistance, layerMask, triggers);
}

std::vector<RaycastHit> Physics::raycastAll(const Vector3& origin, const Vector3& direction,
                                            float maxDistance, int layerMask,
                                            QueryTriggerInteraction triggers) {
  PhysicsWorld* w = world();
  return w ? w->raycastAll(origin, direction, maxDistance, layerMask, triggers) : std::vector<RaycastHit>{};
}

bool Physics::linecast(const Vector3& start, const Vector3& end, RaycastHit& hit, int layerMask,
                       QueryTriggerInteraction triggers) {
  PhysicsWorld* w = world();
  Vector3 d = end - start;
  return w && w->raycast(start, d, &hit, d.magnitude(), layerMask, triggers);
}

bool Physics::sphereCast(const Vector3& origin, float radius, const Vector3& direction, RaycastHit& hit,
                         float maxDistance, int layerMask, QueryTriggerInteraction triggers) {
  PhysicsWorld* w = world();
  return w && w->sphereCast(origin, radius, direction, &hit, maxDistance, layerMask, triggers);
}

std::vector<Collider*> Physics::overlapSphere(const Vector3& center, float radius, int layerMask,
                                              QueryTriggerInteraction triggers) {
  PhysicsWorld* w = world();
  return w ? w->overlapSphere(center, radius, layerMask, triggers) : std::vector<Collider*>{};
}

bool Physics::checkSphere(const Vector3& center, float radius, int layerMask,
                          QueryTriggerInteraction triggers) {
  PhysicsWorld* w = world();
  return w && w->checkSphere(center, radius, layerMask, triggers);
}

Vector3 Physics::gravity() {
  PhysicsWorld* w = world();
  return w ? w->gravity() : Vector3{0.0f, -9.81f, 0.0f};
}

void Physics::setGravity(const Vector3& g) {
  if (PhysicsWorld* w = world()) w->setGravity(g);
}

bool Physics::queriesHitTriggers() {
  PhysicsWorld* w = world();
  return w ? w->queriesHitTriggers() : true;
}

void Physics::setQueriesHitTriggers(bool hit) {
  if (PhysicsWorld* w = world()) w->setQueriesHitTriggers(hit);
}

void Physics::syncTransforms() {
  if (PhysicsWorld* w = world()) w->syncTransforms();
}

}  // namespace engine
