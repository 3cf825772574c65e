// Bullet shapes of colliders, and the collision objects of colliders that are not part of a body.
#include "engine/physics/world_impl.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/physics/mesh_collider.h"
#include "engine/physics/rigidbody.h"

#include <algorithm>
#include <cmath>

namespace engine {

using namespace physics_detail;

// Rebuilds the Bullet shape of a proxy from a collider's unscaled description and its world scale.
// Scale is baked into the dimensions here, so a change of scale needs a new shape. The shape stays
// null for an empty or invalid mesh, which rebuildOwnObject takes as nothing to add.
void PhysicsWorld::Impl::buildShape(ColliderProxy& p, const ColliderShape& s, const Vector3& scaleIn) {
  Vector3 scale{std::fabs(scaleIn.x), std::fabs(scaleIn.y), std::fabs(scaleIn.z)};
  // Recorded before anything can fail, with the sign of the scale kept, because syncOwn compares
  // against these exact values. A bad mesh is therefore not rebuilt, and its error not logged
  // again, until its description or scale changes.
  p.applied = s;
  p.appliedScale = scaleIn;
  p.meshArray.reset();
  p.shape.reset();
  // The offset keeps the sign of the scale while sizes use its absolute value: center (1, 0, 0)
  // under scale (-2, 1, 1) lands at (-2, 0, 0), and a unit box there is still 2 wide.
  const Vector3 c = Vector3::scale(s.center, scaleIn);
  p.localOffset = btTransform(btQuaternion::getIdentity(), toBt(c));
  auto positive = [&](float v, const char* what) {
    // Written as v > 0 so that NaN also falls through to the 0.001 fallback.
    if (v > 0.0f) return v;
    Log::warning("'{}': collider {} {} is not positive; using 0.001", p.collider->gameObject().name(), what,
                 v);
    return 0.001f;
  };
  switch (s.kind) {
    case ColliderShape::Kind::Box: {
      Vector3 half = Vector3::scale(s.size, scale) * 0.5f;
      half = {positive(half.x, "size.x"), positive(half.y, "size.y"), positive(half.z, "size.z")};
      // Bullet's box keeps its size minus a margin inside; for boxes thinner than twice the
      // default margin its constructor gets that wrong, so the margin is set by hand.
      auto boxShape = std::make_unique<btBoxShape>(toBt(half));
      // The margin is a fifth of the thinnest half extent, capped at 0.04. Half extents (1, 0.05,
      // 1) give a margin of 0.01 and a core of (0.99, 0.04, 0.99), so core plus margin is the
      // requested size again.
      float margin = std::min(0.04f, 0.2f * std::min({half.x, half.y, half.z}));
      boxShape->setMargin(margin);
      // Must follow setMargin, which adjusts the implicit dimensions itself and would overwrite
      // these.
      boxShape->setImplicitShapeDimensions(toBt(half) - btVector3(margin, margin, margin));
      p.shape = std::move(boxShape);
      break;
    }
    case ColliderShape::Kind::Sphere: {
      // A sphere cannot stretch, so the largest axis wins: radius 0.5 under scale (1, 3, 2)
      // becomes 1.5.
      float r = positive(s.radius * std::max({scale.x, scale.y, scale.z}), "radius");
      p.shape = std::make_unique<btSphereShape>(r);
      break;
    }
    case ColliderShape::Kind::Capsule:
    case ColliderShape::Kind::Character: {
      // Characters stand along y whatever their direction field says; other values outside 0..2
      // are clamped, so 5 means z.
      int axis = s.kind == ColliderShape::Kind::Character ? 1 : std::clamp(s.direction, 0, 2);
      float axisScale = axis == 0 ? scale.x : (axis == 1 ? scale.y : scale.z);
      float across = axis == 0 ? std::max(scale.y, scale.z)
                               : (axis == 1 ? std::max(scale.x, scale.z) : std::max(scale.x, scale.y));
      float r = positive(s.radius * across, "radius");
      // Bullet wants the length between the cap centres, not the total height. Height 2 with
      // radius 0.5 gives 1; height 0.5 with the same radius gives 0, which leaves a sphere of
      // diameter 1.
      float cylinder = std::max(0.0f, s.height * axisScale - 2.0f * r);
      if (axis == 0)
        p.shape = std::make_unique<btCapsuleShapeX>(r, cylinder);
      else if (axis == 1)
        p.shape = std::make_unique<btCapsuleShape>(r, cylinder);
      else
        p.shape = std::make_unique<btCapsuleShapeZ>(r, cylinder);
      break;
    }
    case ColliderShape::Kind::Mesh: {
      auto* mesh = static_cast<MeshCollider*>(p.collider);
      const auto& v = mesh->vertices();
      const auto& idx = mesh->indices();
      if (idx.size() < 3) break;  // an empty mesh has no shape and blocks nothing
      // Checked again although setTriangles checks too, because reflection can fill the fields
      // directly. The sign test comes before the cast, which would turn a negative index into a
      // huge one.
      bool valid = idx.size() % 3 == 0;
      for (int i : idx) valid = valid && i >= 0 && static_cast<size_t>(i) < v.size();
      if (!valid) {
        Log::error("'{}': MeshCollider indices do not make triangles of its {} vertices; it blocks nothing",
                   p.collider->gameObject().name(), v.size());
        break;
      }
      // Bullet keeps pointers into these arrays instead of copying them, so the proxy holds its
      // own copies, and they must not be resized while the shape lives.
      p.meshVertices.resize(v.size());
      for (size_t i = 0; i < v.size(); ++i) p.meshVertices[i] = toBt(Vector3::scale(v[i], scaleIn));
      p.meshIndices = idx;
      btIndexedMesh m;
      m.m_numTriangles = static_cast<int>(idx.size() / 3);
      m.m_triangleIndexBase = reinterpret_cast<const unsigned char*>(p.meshIndices.data());
      m.m_triangleIndexStride = 3 * sizeof(int);
      m.m_numVertices = static_cast<int>(p.meshVertices.size());
      m.m_vertexBase = reinterpret_cast<const unsigned char*>(p.meshVertices.data());
      m.m_vertexStride = sizeof(btVector3);
      m.m_indexType = PHY_INTEGER;
      m.m_vertexType = PHY_FLOAT;
      p.meshArray = std::make_unique<btTriangleIndexVertexArray>();
      p.meshArray->addIndexedMesh(m, PHY_INTEGER);
      // The tree is built from the triangles in this constructor, so the arrays have to be
      // complete by now.
      p.shape = std::make_unique<btBvhTriangleMeshShape>(p.meshArray.get(), true);
      break;
    }
  }
  if (p.shape) p.shape->setUserPointer(&p);
}

// Replaces the proxy's collision object with one matching its current shape and role. The role
// sets flags, group and mask together: character first, then trigger, then plain scenery.
void PhysicsWorld::Impl::rebuildOwnObject(ColliderProxy& p) {
  removeOwnObject(p);
  p.object.reset();
  if (!p.shape) return;
  p.object = std::make_unique<btCollisionObject>();
  btCollisionObject& o = *p.object;
  o.setCollisionShape(p.shape.get());
  o.setUserPointer(&p);
  o.setUserIndex(kColliderObject);
  int flags = o.getCollisionFlags();
  if (p.character) {
    flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
    p.group = kCharacter;
    p.mask = kMaskCharacter;
  } else if (p.trigger) {
    flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    if (p.follows) {
      flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
      p.group = kMovingTrigger;
      p.mask = kMaskMovingTrigger;
    } else {
      flags |= btCollisionObject::CF_STATIC_OBJECT;
      p.group = kStaticTrigger;
      p.mask = kMaskStaticTrigger;
    }
  } else {
    flags |= btCollisionObject::CF_STATIC_OBJECT;
    p.group = kStatic;
    p.mask = kMaskStatic;
  }
  o.setCollisionFlags(flags);
  if (p.character || p.follows) o.setActivationState(DISABLE_DEACTIVATION);
  // Scenery sleeps: Bullet then skips its bounds every step (they change only when the
  // transform moves, and placeOwnObject updates them then).
  else
    o.setActivationState(ISLAND_SLEEPING);
  o.setFriction(0.6f);
  p.posed = false;
  // Posed before it is added, so that the broadphase entry starts with bounds at the right place.
  placeOwnObject(p, true);
  addOwnObject(p);
}

void PhysicsWorld::Impl::addOwnObject(ColliderProxy& p) {
  if (!p.object || p.inWorld) return;
  world.addCollisionObject(p.object.get(), p.group, p.mask);
  p.inWorld = true;
  ++addedSinceOptimize;
}

void PhysicsWorld::Impl::wakeTouching(const btCollisionObject* o) {
  // Bodies asleep on something that goes away must notice, or they hang in the air.
  for (int i = 0, n = dispatcher.getNumManifolds(); i < n; ++i) {
    btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
    const btCollisionObject* other =
        m->getBody0() == o ? m->getBody1() : (m->getBody1() == o ? m->getBody0() : nullptr);
    if (other && !other->isStaticObject()) const_cast<btCollisionObject*>(other)->activate(true);
  }
}

void PhysicsWorld::Impl::removeOwnObject(ColliderProxy& p) {
  if (!p.object || !p.inWorld) return;
  // Has to run before the removal, which discards the manifolds that tell who was touching.
  wakeTouching(p.object.get());
  world.removeCollisionObject(p.object.get());
  p.inWorld = false;
}

// Moves the collision object to its transform's pose. Unless forced, an exactly equal pose returns
// early, which spares still scenery the bounds update.
void PhysicsWorld::Impl::placeOwnObject(ColliderProxy& p, bool force) {
  if (!p.object) return;
  const Transform& t = p.collider->transform();
  Vector3 pos;
  Quaternion rot;
  objectPose(t, pos, rot);
  if (!force && p.posed && pos == p.lastPosition && rot.x == p.lastRotation.x && rot.y == p.lastRotation.y &&
      rot.z == p.lastRotation.z && rot.w == p.lastRotation.w)
    return;
  p.lastPosition = pos;
  p.lastRotation = rot;
  p.posed = true;
  btTransform pose;
  if (p.character) {
    // The capsule stays upright whatever the object's rotation.
    pose = btTransform(btQuaternion::getIdentity(),
                       toBt(pos + rot * Vector3::scale(p.applied.center, p.appliedScale)));
  } else {
    pose = toBt(pos, rot) * p.localOffset;
  }
  p.object->setWorldTransform(pose);
  p.object->setInterpolationWorldTransform(pose);
  // An object outside the world has no broadphase entry to update; adding it computes the bounds.
  if (p.inWorld) world.updateSingleAabb(p.object.get());
}

void PhysicsWorld::Impl::syncOwn(ColliderProxy& p) {
  Collider& c = *p.collider;
  ColliderShape s = c.shape();
  Vector3 scale = c.transform().lossyScale();
  if (c.isTrigger != p.trigger) {
    // Becoming or ceasing to be a trigger can move the collider into or out of a body.
    detach(p);
    attach(p);
    return;
  }
  // Mesh contents are not compared directly: setTriangles takes a new version number, which
  // reaches this test through meshVersion.
  if (!(s == p.applied) || !(scale == p.appliedScale)) {
    buildShape(p, s, scale);
    rebuildOwnObject(p);
    return;
  }
  placeOwnObject(p, false);
}

}  // namespace engine
