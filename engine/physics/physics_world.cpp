#include "engine/physics/physics_world.h"

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/physics/character_controller.h"
#include "engine/physics/character_joint.h"
#include "engine/physics/mesh_collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/world_impl.h"

#include <algorithm>
#include <utility>

namespace engine {

using namespace physics_detail;

namespace {

// The worlds alive in this process, one per engine; a test may run two engines.
struct WorldEntry {
  const Engine* engine;
  PhysicsWorld* world;
};
std::vector<WorldEntry>& worldRegistry() {
  static std::vector<WorldEntry> r;
  return r;
}
WorldEntry gLastLookup{nullptr, nullptr};

template <class T>
void swapErase(std::vector<std::unique_ptr<T>>& list, T* item) {
  size_t i = item->index;
  if (i >= list.size() || list[i].get() != item) return;
  if (i + 1 != list.size()) {
    std::swap(list[i], list.back());
    list[i]->index = i;
  }
  list.pop_back();
}

int depthOf(const Transform& t) {
  int d = 0;
  for (const Transform* p = t.parent(); p; p = p->parent()) ++d;
  return d;
}

// Bullet's damping is a fraction lost per second, applied as (1 - d)^dt; a drag of k per second
// loses a factor 1 / (1 + k dt) per step, which is what designers tune against.
float dampingFor(float drag, float dt) {
  if (drag <= 0.0f || dt <= 0.0f) return 0.0f;
  float keep = std::pow(1.0f / (1.0f + drag * dt), 1.0f / dt);
  return std::clamp(1.0f - keep, 0.0f, 1.0f);
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Filters and lookups

bool QueryFilter::acceptCollider(const Collider* c) const {
  if (!c) return false;
  if (c->isTrigger && (solidOnly || !hitTriggers)) return false;
  if (!((static_cast<unsigned>(layerMask) >> c->gameObject().layer()) & 1u)) return false;
  if (ignoreHierarchy) {
    const Transform& t = c->transform();
    if (&t == ignoreHierarchy || t.isChildOf(*ignoreHierarchy)) return false;
  }
  return true;
}

bool QueryFilter::acceptObject(const btCollisionObject* o) const {
  if (o == ignore) return false;
  if (o->getUserIndex() == kColliderObject)
    return acceptCollider(static_cast<const ColliderProxy*>(o->getUserPointer())->collider);
  // A body: some child must pass; the exact child is checked when the hit is reported.
  const auto* b = static_cast<const BodyProxy*>(o->getUserPointer());
  for (const ColliderProxy* c : b->children)
    if (acceptCollider(c->collider)) return true;
  return false;
}

ColliderProxy* physics_detail::resolveProxy(const btCollisionObject* object, int childIndex) {
  if (!object) return nullptr;
  if (object->getUserIndex() == kColliderObject) return static_cast<ColliderProxy*>(object->getUserPointer());
  if (object->getUserIndex() == kBodyObject) {
    auto* b = static_cast<BodyProxy*>(object->getUserPointer());
    if (childIndex >= 0 && static_cast<size_t>(childIndex) < b->children.size())
      return b->children[static_cast<size_t>(childIndex)];
    return b->children.size() == 1 ? b->children.front() : nullptr;
  }
  return nullptr;
}

Collider* physics_detail::resolveCollider(const btCollisionObject* object, int childIndex) {
  ColliderProxy* p = resolveProxy(object, childIndex);
  return p ? p->collider : nullptr;
}

// ---------------------------------------------------------------------------------------------
// PhysicsWorld

PhysicsWorld::PhysicsWorld(Engine& engine) : engine_(engine), impl_(std::make_unique<Impl>(*this)) {
  impl_->world.setGravity(toBt(gravity_));
  worldRegistry().push_back({&engine, this});
  gLastLookup = {nullptr, nullptr};
}

PhysicsWorld::~PhysicsWorld() {
  auto& r = worldRegistry();
  r.erase(std::remove_if(r.begin(), r.end(), [this](const WorldEntry& e) { return e.world == this; }), r.end());
  gLastLookup = {nullptr, nullptr};
}

PhysicsWorld* PhysicsWorld::of(const Engine* engine) {
  return engine ? engine->system<PhysicsWorld>() : nullptr;
}

void PhysicsWorld::setGravity(const Vector3& g) {
  gravity_ = g;
  impl_->world.setGravity(toBt(g));
  for (auto& b : impl_->bodies)
    if (b->body && b->rb->useGravity && !b->appliedKinematic) {
      b->body->setGravity(toBt(g));
      b->body->activate(true);
    }
}

void PhysicsWorld::syncTransforms() { impl_->sync(); }

void PhysicsWorld::physicsStep(float dt) {
  if (dt <= 0.0f) return;
  Impl& w = *impl_;
  if (std::fabs(dt - w.lastStepDt) > 1e-7f) {
    w.lastStepDt = dt;
    for (auto& b : w.bodies) b->appliedDrag = b->appliedAngularDrag = -1.0f;  // re-derive damping
  }
  w.sync();
  // One step of exactly dt: the engine already runs a fixed-step loop.
  w.world.stepSimulation(dt, 0, dt);
  w.writeBack();
  w.collectEvents();
  w.dispatchEvents();
}

size_t PhysicsWorld::colliderCount() const { return impl_->colliders.size(); }
size_t PhysicsWorld::bodyCount() const { return impl_->bodies.size(); }
size_t PhysicsWorld::jointCount() const {
  size_t n = 0;
  for (auto& j : impl_->joints) n += j->inWorld ? 1 : 0;
  return n;
}

PhysicsWorld& installPhysics(Engine& engine) {
  if (PhysicsWorld* existing = engine.system<PhysicsWorld>()) return *existing;
  PhysicsWorld& world = engine.addSystem<PhysicsWorld>(engine);
  // Pieces that were enabled before physics existed join now: bodies first, so that colliders
  // find the body they belong to, and joints last.
  std::vector<GameObject*> objects = engine.liveObjects(false);
  for (GameObject* go : objects)
    for (Rigidbody* rb : go->getComponents<Rigidbody>())
      if (rb->isActiveAndEnabled() && !rb->proxy_) world.impl().addBody(*rb);
  for (GameObject* go : objects)
    for (Collider* c : go->getComponents<Collider>())
      if (c->isActiveAndEnabled() && !c->proxy_) world.impl().addCollider(*c);
  for (GameObject* go : objects)
    for (CharacterJoint* j : go->getComponents<CharacterJoint>())
      if (j->isActiveAndEnabled() && !j->proxy_) world.impl().addJoint(*j);
  return world;
}

// ---------------------------------------------------------------------------------------------
// Impl: construction

PhysicsWorld::Impl::Impl(PhysicsWorld& o) : owner(o) {
  // Split impulses push overlapping bodies apart without adding speed, so crates that spawn
  // slightly inside each other or the floor settle instead of jumping.
  world.getSolverInfo().m_splitImpulse = 1;
  world.getSolverInfo().m_numIterations = 10;
  world.getDispatchInfo().m_allowedCcdPenetration = 0.0f;
  world.setForceUpdateAllAabbs(false);
}

PhysicsWorld::Impl::~Impl() {
  // Everything leaves Bullet's world before the proxies that own the objects go.
  for (auto& j : joints) {
    clearJoint(*j);
    if (j->joint) j->joint->proxy_ = nullptr, j->joint->world_ = nullptr;
  }
  for (auto& b : bodies) {
    removeBodyFromWorld(*b);
    if (b->rb) b->rb->proxy_ = nullptr, b->rb->world_ = nullptr;
  }
  for (auto& c : colliders) {
    removeOwnObject(*c);
    if (c->collider) c->collider->proxy_ = nullptr, c->collider->world_ = nullptr;
  }
}

void PhysicsWorld::Impl::objectPose(const Transform& t, Vector3& position, Quaternion& rotation) {
  position = t.position();
  rotation = t.rotation();
}

// ---------------------------------------------------------------------------------------------
// Impl: registration

Rigidbody* PhysicsWorld::Impl::owningBody(const Collider& c) const {
  for (const GameObject* g = &c.gameObject(); g; g = g->parentObject())
    for (Rigidbody* rb : g->getComponents<Rigidbody>())
      if (rb->proxy_ && rb->world_ == &owner) return rb;
  return nullptr;
}

void PhysicsWorld::Impl::addCollider(Collider& c) {
  auto p = std::make_unique<ColliderProxy>();
  p->collider = &c;
  p->handle = c.handle();
  p->index = colliders.size();
  p->character = dynamic_cast<CharacterController*>(&c) != nullptr;
  c.proxy_ = p.get();
  c.world_ = &owner;
  ColliderProxy& ref = *p;
  colliders.push_back(std::move(p));
  attach(ref);
  dirty = true;
}

void PhysicsWorld::Impl::removeCollider(Collider& c) {
  ColliderProxy* p = c.proxy_;
  if (!p) return;
  detach(*p);
  dropPairsOf(p->handle);
  c.proxy_ = nullptr;
  c.world_ = nullptr;
  swapErase(colliders, p);
}

void PhysicsWorld::Impl::attach(ColliderProxy& p) {
  Collider& c = *p.collider;
  ColliderShape s = c.shape();
  Rigidbody* rb = p.character ? nullptr : owningBody(c);
  p.trigger = c.isTrigger;
  p.staticMesh = s.kind == ColliderShape::Kind::Mesh;
  if (rb && p.staticMesh && !p.trigger)
    Log::warning("'{}': a MeshCollider does not move with the Rigidbody on '{}'; it stays static scenery",
                 c.gameObject().name(), rb->gameObject().name());
  if (rb && !p.trigger && !p.staticMesh) {
    BodyProxy& b = *rb->proxy_;
    p.body = &b;
    p.follows = rb;
    p.childIndex = static_cast<int>(b.children.size());
    b.children.push_back(&p);
    b.rebuild = true;
    buildShape(p, s, c.transform().lossyScale());
    return;
  }
  p.body = nullptr;
  p.follows = p.staticMesh ? nullptr : rb;
  buildShape(p, s, c.transform().lossyScale());
  rebuildOwnObject(p);
}

void PhysicsWorld::Impl::detach(ColliderProxy& p) {
  if (p.body) {
    BodyProxy& b = *p.body;
    auto it = std::find(b.children.begin(), b.children.end(), &p);
    if (it != b.children.end()) b.children.erase(it);
    for (size_t i = 0; i < b.children.size(); ++i) b.children[i]->childIndex = static_cast<int>(i);
    b.rebuild = true;
    // The compound still points at this shape until the body is rebuilt: rebuild now.
    rebuildBody(b);
    p.body = nullptr;
    p.childIndex = -1;
  }
  removeOwnObject(p);
  p.object.reset();
  p.shape.reset();
  p.meshArray.reset();
  p.follows = nullptr;
  p.posed = false;
  dirty = true;
}

void PhysicsWorld::Impl::reattachHierarchy(GameObject& root) {
  for (Collider* c : root.getComponentsInChildren<Collider>()) {
    if (!c->proxy_ || c->world_ != &owner) continue;
    ColliderProxy& p = *c->proxy_;
    Rigidbody* now = p.body ? p.body->rb : p.follows;
    Rigidbody* wanted = p.character || (p.staticMesh && !p.trigger) ? nullptr : owningBody(*c);
    if (now == wanted) continue;
    detach(p);
    attach(p);
  }
}

void PhysicsWorld::Impl::dropPairsOf(ObjectHandle h) {
  pairs.erase(std::remove_if(pairs.begin(), pairs.end(), [h](const PairKey& k) { return k.a == h || k.b == h; }),
              pairs.end());
}

void PhysicsWorld::Impl::addBody(Rigidbody& rb) {
  auto b = std::make_unique<BodyProxy>();
  b->rb = &rb;
  b->handle = rb.handle();
  b->index = bodies.size();
  b->depth = depthOf(rb.transform());
  rb.proxy_ = b.get();
  rb.world_ = &owner;
  bodies.push_back(std::move(b));
  writeBackOrderDirty = true;
  // Colliders already in the world below this body now belong to it.
  reattachHierarchy(rb.gameObject());
  dirty = true;
}

void PhysicsWorld::Impl::removeBody(Rigidbody& rb) {
  BodyProxy* b = rb.proxy_;
  if (!b) return;
  detachJointsOf(*b);
  for (auto& j : joints) {
    if (j->bodyA == b) j->bodyA = nullptr;
    if (j->bodyB == b) j->bodyB = nullptr;
  }
  removeBodyFromWorld(*b);
  std::vector<ColliderProxy*> children = b->children;
  for (ColliderProxy* c : children) {
    c->body = nullptr;
    c->childIndex = -1;
  }
  b->children.clear();
  // The body must be gone before its colliders look for their new owner.
  rb.proxy_ = nullptr;
  rb.world_ = nullptr;
  b->body.reset();
  b->compound.reset();
  for (ColliderProxy* c : children) attach(*c);
  for (auto& c : colliders)
    if (c->follows == &rb) {
      detach(*c);
      attach(*c);
    }
  swapErase(bodies, b);
  writeBackOrderDirty = true;
  dirty = true;
}

void PhysicsWorld::Impl::addJoint(CharacterJoint& j) {
  auto p = std::make_unique<JointProxy>();
  p->joint = &j;
  p->handle = j.handle();
  p->index = joints.size();
  j.proxy_ = p.get();
  j.world_ = &owner;
  joints.push_back(std::move(p));
  dirty = true;
}

void PhysicsWorld::Impl::removeJoint(CharacterJoint& j) {
  JointProxy* p = j.proxy_;
  if (!p) return;
  clearJoint(*p);
  j.proxy_ = nullptr;
  j.world_ = nullptr;
  swapErase(joints, p);
}

// ---------------------------------------------------------------------------------------------
// Impl: shapes and own objects

void PhysicsWorld::Impl::buildShape(ColliderProxy& p, const ColliderShape& s, const Vector3& scaleIn) {
  Vector3 scale{std::fabs(scaleIn.x), std::fabs(scaleIn.y), std::fabs(scaleIn.z)};
  p.applied = s;
  p.appliedScale = scaleIn;
  p.meshArray.reset();
  p.shape.reset();
  const Vector3 c = Vector3::scale(s.center, scaleIn);
  p.localOffset = btTransform(btQuaternion::getIdentity(), toBt(c));
  auto positive = [&](float v, const char* what) {
    if (v > 0.0f) return v;
    Log::warning("'{}': collider {} {} is not positive; using 0.001", p.collider->gameObject().name(), what, v);
    return 0.001f;
  };
  switch (s.kind) {
    case ColliderShape::Kind::Box: {
      Vector3 half = Vector3::scale(s.size, scale) * 0.5f;
      half = {positive(half.x, "size.x"), positive(half.y, "size.y"), positive(half.z, "size.z")};
      // Bullet's box keeps its size minus a margin inside; for boxes thinner than twice the
      // default margin its constructor gets that wrong, so the margin is set by hand.
      auto boxShape = std::make_unique<btBoxShape>(toBt(half));
      float margin = std::min(0.04f, 0.2f * std::min({half.x, half.y, half.z}));
      boxShape->setMargin(margin);
      boxShape->setImplicitShapeDimensions(toBt(half) - btVector3(margin, margin, margin));
      p.shape = std::move(boxShape);
      break;
    }
    case ColliderShape::Kind::Sphere: {
      float r = positive(s.radius * std::max({scale.x, scale.y, scale.z}), "radius");
      p.shape = std::make_unique<btSphereShape>(r);
      break;
    }
    case ColliderShape::Kind::Capsule:
    case ColliderShape::Kind::Character: {
      int axis = s.kind == ColliderShape::Kind::Character ? 1 : std::clamp(s.direction, 0, 2);
      float axisScale = axis == 0 ? scale.x : (axis == 1 ? scale.y : scale.z);
      float across = axis == 0 ? std::max(scale.y, scale.z) : (axis == 1 ? std::max(scale.x, scale.z) : std::max(scale.x, scale.y));
      float r = positive(s.radius * across, "radius");
      float cylinder = std::max(0.0f, s.height * axisScale - 2.0f * r);
      if (axis == 0) p.shape = std::make_unique<btCapsuleShapeX>(r, cylinder);
      else if (axis == 1) p.shape = std::make_unique<btCapsuleShape>(r, cylinder);
      else p.shape = std::make_unique<btCapsuleShapeZ>(r, cylinder);
      break;
    }
    case ColliderShape::Kind::Mesh: {
      auto* mesh = static_cast<MeshCollider*>(p.collider);
      const auto& v = mesh->vertices();
      const auto& idx = mesh->indices();
      if (idx.size() < 3) break;  // an empty mesh has no shape and blocks nothing
      bool valid = idx.size() % 3 == 0;
      for (int i : idx) valid = valid && i >= 0 && static_cast<size_t>(i) < v.size();
      if (!valid) {
        Log::error("'{}': MeshCollider indices do not make triangles of its {} vertices; it blocks nothing",
                   p.collider->gameObject().name(), v.size());
        break;
      }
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
      p.shape = std::make_unique<btBvhTriangleMeshShape>(p.meshArray.get(), true);
      break;
    }
  }
  if (p.shape) p.shape->setUserPointer(&p);
}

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
  else o.setActivationState(ISLAND_SLEEPING);
  o.setFriction(0.6f);
  p.posed = false;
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
    const btCollisionObject* other = m->getBody0() == o ? m->getBody1() : (m->getBody1() == o ? m->getBody0() : nullptr);
    if (other && !other->isStaticObject()) const_cast<btCollisionObject*>(other)->activate(true);
  }
}

void PhysicsWorld::Impl::removeOwnObject(ColliderProxy& p) {
  if (!p.object || !p.inWorld) return;
  wakeTouching(p.object.get());
  world.removeCollisionObject(p.object.get());
  p.inWorld = false;
}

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
    pose = btTransform(btQuaternion::getIdentity(), toBt(pos + rot * Vector3::scale(p.applied.center, p.appliedScale)));
  } else {
    pose = toBt(pos, rot) * p.localOffset;
  }
  p.object->setWorldTransform(pose);
  p.object->setInterpolationWorldTransform(pose);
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
  if (!(s == p.applied) || !(scale == p.appliedScale)) {
    buildShape(p, s, scale);
    rebuildOwnObject(p);
    return;
  }
  placeOwnObject(p, false);
}

// ---------------------------------------------------------------------------------------------
// Impl: bodies

void PhysicsWorld::Impl::rebuildBody(BodyProxy& b) {
  btVector3 linear(0, 0, 0), angular(0, 0, 0);
  if (b.body) {
    linear = b.body->getLinearVelocity();
    angular = b.body->getAngularVelocity();
  }
  detachJointsOf(b);
  removeBodyFromWorld(b);
  Rigidbody& rb = *b.rb;
  const Transform& bt = rb.transform();
  Vector3 bodyPos;
  Quaternion bodyRot;
  objectPose(bt, bodyPos, bodyRot);
  btTransform bodyPose = toBt(bodyPos, bodyRot);
  btTransform inverseBody = bodyPose.inverse();

  // Child poses relative to the body's object, and the centre of mass as the volume-weighted
  // centre of the children (a ragdoll limb turns about its middle, not about its joint).
  btVector3 com(0, 0, 0);
  btScalar totalWeight = 0;
  for (ColliderProxy* c : b.children) {
    ColliderShape s = c->collider->shape();
    Vector3 scale = c->collider->transform().lossyScale();
    if (!(s == c->applied) || !(scale == c->appliedScale) || !c->shape) buildShape(*c, s, scale);
    Vector3 cp;
    Quaternion cr;
    objectPose(c->collider->transform(), cp, cr);
    c->childPose = inverseBody * toBt(cp, cr) * c->localOffset;
    btVector3 mn, mx;
    c->shape->getAabb(btTransform::getIdentity(), mn, mx);
    btVector3 ext = mx - mn;
    btScalar w = std::max<btScalar>(ext.x() * ext.y() * ext.z(), 1e-6f);
    com += c->childPose.getOrigin() * w;
    totalWeight += w;
  }
  b.comLocal = totalWeight > 0 ? com / totalWeight : btVector3(0, 0, 0);

  b.compound = std::make_unique<btCompoundShape>(true, static_cast<int>(b.children.size()));
  btTransform toCom(btQuaternion::getIdentity(), -b.comLocal);
  for (ColliderProxy* c : b.children) b.compound->addChildShape(toCom * c->childPose, c->shape.get());

  float mass = std::max(rb.mass, 1e-4f);
  if (b.children.empty()) b.inertia = btVector3(mass, mass, mass) * 0.1f;
  else b.compound->calculateLocalInertia(mass, b.inertia);

  btCollisionShape* shape = b.children.empty() ? static_cast<btCollisionShape*>(&placeholderShape) : b.compound.get();
  btTransform comPose = bodyPose * btTransform(btQuaternion::getIdentity(), b.comLocal);
  if (!b.body) {
    btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, shape, b.inertia);
    info.m_startWorldTransform = comPose;
    info.m_friction = 0.6f;
    info.m_restitution = 0.0f;
    b.body = std::make_unique<btRigidBody>(info);
    b.body->setUserPointer(&b);
    b.body->setUserIndex(kBodyObject);
    if (rb.hasInitialVelocity_) {
      linear = toBt(rb.initialVelocity_);
      angular = toBt(rb.initialAngularVelocity_);
      rb.hasInitialVelocity_ = false;
    }
  } else {
    b.body->setCollisionShape(shape);
  }
  b.body->setWorldTransform(comPose);
  b.body->setInterpolationWorldTransform(comPose);
  b.body->setLinearVelocity(linear);
  b.body->setAngularVelocity(angular);
  b.written = true;
  b.writtenPosition = bodyPos;
  b.writtenRotation = bodyRot;
  b.rebuild = false;
  ++b.generation;
  applyBodySettings(b, true);
  addBodyToWorld(b);
}

void PhysicsWorld::Impl::applyBodySettings(BodyProxy& b, bool force) {
  Rigidbody& rb = *b.rb;
  btRigidBody& body = *b.body;
  bool kinematic = rb.isKinematic;
  float mass = rb.mass;
  if (mass <= 0.0f) {
    if (force || b.appliedMass != mass)
      Log::warning("'{}': Rigidbody mass {} is not positive; using 0.0001", rb.gameObject().name(), mass);
  }
  bool changedKind = force || kinematic != b.appliedKinematic;
  bool changedMass = force || mass != b.appliedMass;
  if (changedKind || changedMass) {
    bool inWorld = b.inWorld;
    if (changedKind && inWorld) {
      detachJointsOf(b);
      removeBodyFromWorld(b);
    }
    float m = std::max(mass, 1e-4f);
    if (!b.children.empty()) b.compound->calculateLocalInertia(m, b.inertia);
    int flags = body.getCollisionFlags();
    if (kinematic) {
      body.setCollisionFlags(flags | btCollisionObject::CF_KINEMATIC_OBJECT);
      body.setMassProps(0, btVector3(0, 0, 0));
      body.setActivationState(DISABLE_DEACTIVATION);
    } else {
      body.setCollisionFlags(flags & ~btCollisionObject::CF_KINEMATIC_OBJECT);
      body.setMassProps(m, b.inertia);
      if (changedKind) {
        body.forceActivationState(ACTIVE_TAG);
        body.setDeactivationTime(0);
        // A released ragdoll collapses where it stands: the speed Bullet derived from the
        // animation that drove it is not momentum the player expects it to carry.
        if (!force) {
          body.setLinearVelocity(btVector3(0, 0, 0));
          body.setAngularVelocity(btVector3(0, 0, 0));
        }
      }
    }
    body.updateInertiaTensor();
    b.appliedKinematic = kinematic;
    b.appliedMass = mass;
    if (changedKind) {
      b.appliedGravity = !rb.useGravity;  // force the gravity setting below
      b.appliedConstraints = -1;
      writeBackOrderDirty = true;
      if (inWorld) addBodyToWorld(b);
    }
  }
  if (force || rb.useGravity != b.appliedGravity) {
    body.setFlags(body.getFlags() | BT_DISABLE_WORLD_GRAVITY);
    body.setGravity(rb.useGravity && !kinematic ? toBt(owner.gravity()) : btVector3(0, 0, 0));
    b.appliedGravity = rb.useGravity;
    body.activate(true);
  }
  if (force || rb.drag != b.appliedDrag || rb.angularDrag != b.appliedAngularDrag) {
    body.setDamping(dampingFor(rb.drag, lastStepDt), dampingFor(rb.angularDrag, lastStepDt));
    b.appliedDrag = rb.drag;
    b.appliedAngularDrag = rb.angularDrag;
  }
  if (force || rb.constraints != b.appliedConstraints) {
    int c = rb.constraints;
    using namespace RigidbodyConstraints;
    body.setLinearFactor(btVector3((c & kFreezePositionX) ? 0 : 1, (c & kFreezePositionY) ? 0 : 1,
                                   (c & kFreezePositionZ) ? 0 : 1));
    body.setAngularFactor(btVector3((c & kFreezeRotationX) ? 0 : 1, (c & kFreezeRotationY) ? 0 : 1,
                                    (c & kFreezeRotationZ) ? 0 : 1));
    b.appliedConstraints = c;
  }
  // Fast small bodies (grenades, casings) sweep their motion so they do not pass through walls.
  if (!b.children.empty()) {
    btVector3 mn, mx;
    b.compound->getAabb(btTransform::getIdentity(), mn, mx);
    btScalar smallest = (mx - mn).minAxis() == 0 ? (mx - mn).x() : ((mx - mn).minAxis() == 1 ? (mx - mn).y() : (mx - mn).z());
    body.setCcdMotionThreshold(smallest * 0.5f);
    body.setCcdSweptSphereRadius(smallest * 0.4f);
  }
}

void PhysicsWorld::Impl::addBodyToWorld(BodyProxy& b) {
  if (!b.body || b.inWorld) return;
  bool empty = b.children.empty();
  int group = b.appliedKinematic ? kKinematic : kDynamic;
  int mask = empty ? kQuery : (b.appliedKinematic ? kMaskKinematic : kMaskDynamic);
  world.addRigidBody(b.body.get(), group, mask);
  b.inWorld = true;
  ++b.generation;
}

void PhysicsWorld::Impl::removeBodyFromWorld(BodyProxy& b) {
  if (!b.body || !b.inWorld) return;
  wakeTouching(b.body.get());
  world.removeRigidBody(b.body.get());
  b.inWorld = false;
}

void PhysicsWorld::Impl::syncBody(BodyProxy& b) {
  Rigidbody& rb = *b.rb;
  if (!b.rebuild) {
    // A child that changed shape, or moved relative to the body (an animated bone under one
    // body), needs a new compound; poses alone are updated in place.
    for (ColliderProxy* c : b.children) {
      if (!(c->collider->shape() == c->applied) || !(c->collider->transform().lossyScale() == c->appliedScale)) {
        b.rebuild = true;
        break;
      }
    }
  }
  if (b.rebuild || !b.body) {
    rebuildBody(b);
  } else {
    applyBodySettings(b, false);
    const Transform& t = rb.transform();
    Vector3 pos;
    Quaternion rot;
    objectPose(t, pos, rot);
    btTransform bodyPose = toBt(pos, rot);
    if (b.children.size() > 1 || (b.children.size() == 1 && &b.children[0]->collider->gameObject() != &rb.gameObject())) {
      btTransform inverseBody = bodyPose.inverse();
      btTransform toCom(btQuaternion::getIdentity(), -b.comLocal);
      bool moved = false;
      for (size_t i = 0; i < b.children.size(); ++i) {
        ColliderProxy* c = b.children[i];
        Vector3 cp;
        Quaternion cr;
        objectPose(c->collider->transform(), cp, cr);
        btTransform local = inverseBody * toBt(cp, cr) * c->localOffset;
        if (!(local.getOrigin() - c->childPose.getOrigin()).fuzzyZero() ||
            !(local.getBasis().getRow(0) - c->childPose.getBasis().getRow(0)).fuzzyZero() ||
            !(local.getBasis().getRow(1) - c->childPose.getBasis().getRow(1)).fuzzyZero()) {
          c->childPose = local;
          b.compound->updateChildTransform(static_cast<int>(i), toCom * local, false);
          moved = true;
        }
      }
      if (moved) b.compound->recalculateLocalAabb();
    }
    btTransform comPose = bodyPose * btTransform(btQuaternion::getIdentity(), b.comLocal);
    bool changed = !b.written || !(pos == b.writtenPosition) || !(rot == b.writtenRotation);
    if (b.appliedKinematic) {
      // Kinematic: follow the transform; Bullet derives the body's velocity from the motion.
      b.body->setWorldTransform(comPose);
      b.writtenPosition = pos;
      b.writtenRotation = rot;
      b.written = true;
    } else if (changed) {
      // Something moved a dynamic body's transform by hand: teleport it there.
      b.body->setWorldTransform(comPose);
      b.body->setInterpolationWorldTransform(comPose);
      b.body->activate(true);
      b.writtenPosition = pos;
      b.writtenRotation = rot;
      b.written = true;
    }
    if (b.inWorld) world.updateSingleAabb(b.body.get());
  }
  if (rb.hasInitialVelocity_) {
    b.body->setLinearVelocity(toBt(rb.initialVelocity_));
    b.body->setAngularVelocity(toBt(rb.initialAngularVelocity_));
    b.body->activate(true);
    rb.hasInitialVelocity_ = false;
  }
  applyPending(b);
}

void PhysicsWorld::Impl::applyPending(BodyProxy& b) {
  Rigidbody::Pending& p = b.rb->pending_;
  if (!p.any) return;
  if (!b.appliedKinematic) {
    btRigidBody& body = *b.body;
    float m = std::max(b.rb->mass, 1e-4f);
    // Forces act over this step; impulses change the velocity before it.
    body.applyCentralForce(toBt(p.force + p.accelerations * m));
    body.applyTorque(toBt(p.torque));
    body.applyCentralImpulse(toBt(p.impulse + p.velocityChange * m));
    body.applyTorqueImpulse(toBt(p.angularImpulse));
    body.activate(true);
  }
  p = Rigidbody::Pending{};
}

void PhysicsWorld::Impl::detachJointsOf(BodyProxy& b) {
  for (auto& j : joints)
    if (j->bodyA == &b || j->bodyB == &b) clearJoint(*j);
}

void PhysicsWorld::Impl::clearJoint(JointProxy& j) {
  if (j.constraint && j.inWorld) {
    world.removeConstraint(j.constraint.get());
    // A body hanging still on the joint may be asleep: it must notice the joint is gone.
    j.constraint->getRigidBodyA().activate(true);
    j.constraint->getRigidBodyB().activate(true);
  }
  j.inWorld = false;
  j.constraint.reset();
}

void PhysicsWorld::Impl::buildJoint(JointProxy& j) {
  CharacterJoint& cj = *j.joint;
  Rigidbody* rbA = cj.getComponent<Rigidbody>();
  BodyProxy* a = rbA && rbA->world_ == &owner ? rbA->proxy_ : nullptr;
  Rigidbody* rbB = cj.connectedBody.get();
  BodyProxy* b = rbB && rbB->world_ == &owner ? rbB->proxy_ : nullptr;
  bool wantB = static_cast<bool>(cj.connectedBody);
  if (j.constraint && j.bodyA == a && j.bodyB == b && a && a->generation == j.generationA &&
      (!b || b->generation == j.generationB) && j.inWorld)
    return;
  clearJoint(j);
  j.bodyA = a;
  j.bodyB = b;
  if (!a || !a->body || !a->inWorld || (wantB && (!b || !b->body || !b->inWorld))) return;
  if (!j.framesKnown || (wantB && !b)) {
    // Frame on A: at the anchor, x along the twist axis, y along the swing axis.
    Vector3 x = cj.axis.normalized();
    if (x == Vector3{}) x = Vector3::right();
    Vector3 y = Vector3::projectOnPlane(cj.swingAxis, x).normalized();
    if (y == Vector3{}) y = std::fabs(x.y) < 0.9f ? Vector3::projectOnPlane(Vector3::up(), x).normalized()
                                                 : Vector3::projectOnPlane(Vector3::forward(), x).normalized();
    Vector3 z = Vector3::cross(x, y);
    btMatrix3x3 basis(x.x, y.x, z.x, x.y, y.y, z.y, x.z, y.z, z.z);
    Vector3 scaleA = rbA->transform().lossyScale();
    j.frameA = btTransform(basis, toBt(Vector3::scale(cj.anchor, scaleA)));
    Vector3 pa, pb;
    Quaternion qa, qb;
    objectPose(rbA->transform(), pa, qa);
    btTransform worldFrame = toBt(pa, qa) * j.frameA;
    if (b) {
      objectPose(rbB->transform(), pb, qb);
      j.frameB = toBt(pb, qb).inverse() * worldFrame;
    } else {
      j.frameB = worldFrame;
    }
    j.framesKnown = true;
  }
  btTransform comA = btTransform(btQuaternion::getIdentity(), -a->comLocal) * j.frameA;
  std::unique_ptr<btConeTwistConstraint> c;
  if (b) {
    btTransform comB = btTransform(btQuaternion::getIdentity(), -b->comLocal) * j.frameB;
    c = std::make_unique<btConeTwistConstraint>(*a->body, *b->body, comA, comB);
  } else {
    c = std::make_unique<btConeTwistConstraint>(*a->body, btTypedConstraint::getFixedBody(), comA, j.frameB);
  }
  const float d2r = 3.14159265f / 180.0f;
  float twist = std::max(std::fabs(cj.lowTwistLimit), std::fabs(cj.highTwistLimit)) * d2r;
  // Bullet's span 1 turns about the frame's z, span 2 about its y (the swing axis).
  c->setLimit(std::max(cj.swing2Limit, 0.0f) * d2r, std::max(cj.swing1Limit, 0.0f) * d2r, twist, 0.9f, 0.3f, 1.0f);
  j.constraint = std::move(c);
  world.addConstraint(j.constraint.get(), !cj.enableCollision);
  j.inWorld = true;
  j.generationA = a->generation;
  j.generationB = b ? b->generation : 0;
}

// ---------------------------------------------------------------------------------------------
// Impl: sweeps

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
      : shape(s), from(f), to(t), cb(c), castMin(mn), castMax(mx), start(f.getOrigin()),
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
    btCollisionWorld::objectQuerySingle(shape, from, to, o, o->getCollisionShape(), o->getWorldTransform(), cb, 0);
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

// ---------------------------------------------------------------------------------------------
// Impl: the step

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

namespace {

bool isDynamicSide(const ColliderProxy* p) {
  return p->body && !p->body->appliedKinematic;
}

}  // namespace

void PhysicsWorld::Impl::collectEvents() {
  newPairs.clear();
  events.clear();
  // Contacts closer than this start a collision; pairs already touching stay so while Bullet
  // keeps their manifold points, so resting bodies do not flicker between enter and exit.
  constexpr btScalar kEnterDistance = 0.01f;
  struct Found {
    PairKey key;
    ColliderProxy* a;
    ColliderProxy* b;
    btPersistentManifold* manifold;
    bool enterClose;
  };
  static thread_local std::vector<Found> found;
  found.clear();
  int n = dispatcher.getNumManifolds();
  for (int i = 0; i < n; ++i) {
    btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
    int points = m->getNumContacts();
    if (points == 0) continue;
    const btCollisionObject* o0 = m->getBody0();
    const btCollisionObject* o1 = m->getBody1();
    for (int k = 0; k < points; ++k) {
      const btManifoldPoint& pt = m->getContactPoint(k);
      ColliderProxy* a = resolveProxy(o0, pt.m_index0);
      ColliderProxy* b = resolveProxy(o1, pt.m_index1);
      if (!a || !b || a == b) continue;
      bool trigger = a->trigger || b->trigger;
      if (trigger) {
        if (pt.getDistance() > 0.0f) continue;  // a trigger needs a real overlap
      } else {
        // Collisions need a dynamic body on one side; the capsule counts as a solid like any
        // other (a thrown projectile hitting the player reports it).
        if (!isDynamicSide(a) && !isDynamicSide(b)) continue;
      }
      // A body's own trigger does not report the body's other colliders.
      Rigidbody* bodyA = a->body ? a->body->rb : a->follows;
      Rigidbody* bodyB = b->body ? b->body->rb : b->follows;
      if (bodyA && bodyA == bodyB) continue;
      bool swap = a->collider->instanceId() > b->collider->instanceId();
      if (swap) std::swap(a, b);
      PairKey key{a->handle, b->handle, trigger};
      bool close = pt.getDistance() <= kEnterDistance;
      auto it = std::find_if(found.begin(), found.end(), [&](const Found& f) { return f.key == key; });
      if (it == found.end()) found.push_back({key, a, b, m, close});
      else it->enterClose = it->enterClose || close;
    }
  }
  auto keyLess = [](const PairKey& x, const PairKey& y) {
    if (x.a.index != y.a.index) return x.a.index < y.a.index;
    if (x.a.generation != y.a.generation) return x.a.generation < y.a.generation;
    if (x.b.index != y.b.index) return x.b.index < y.b.index;
    return x.b.generation < y.b.generation;
  };
  for (const Found& f : found) {
    bool wasTouching = std::binary_search(pairs.begin(), pairs.end(), f.key, keyLess);
    if (!wasTouching && !f.key.trigger && !f.enterClose) continue;
    newPairs.push_back(f.key);
    if (wasTouching) continue;
    PendingEvent e;
    e.a = f.key.a;
    e.b = f.key.b;
    if (f.key.trigger) {
      e.type = PendingEvent::Type::TriggerEnter;
    } else {
      e.type = PendingEvent::Type::CollisionEnter;
      auto velocityOf = [](ColliderProxy* p) {
        return p->body && p->body->body ? fromBt(p->body->body->getLinearVelocity()) : Vector3{};
      };
      e.relativeVelocity = velocityOf(f.b) - velocityOf(f.a);
      // Every manifold point between these two colliders, seen from a.
      for (int i = 0; i < n; ++i) {
        btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
        for (int k = 0; k < m->getNumContacts(); ++k) {
          const btManifoldPoint& pt = m->getContactPoint(k);
          ColliderProxy* p0 = resolveProxy(m->getBody0(), pt.m_index0);
          ColliderProxy* p1 = resolveProxy(m->getBody1(), pt.m_index1);
          bool aIs0 = p0 == f.a && p1 == f.b;
          bool aIs1 = p1 == f.a && p0 == f.b;
          if (!aIs0 && !aIs1) continue;
          // Bullet's normal points from body 1 towards body 0.
          Vector3 normal = fromBt(pt.m_normalWorldOnB) * (aIs0 ? 1.0f : -1.0f);
          Vector3 point = fromBt(aIs0 ? pt.getPositionWorldOnA() : pt.getPositionWorldOnB());
          e.contacts.push_back({point, normal, pt.getDistance(), f.a->collider, f.b->collider});
          e.impulse += normal * pt.getAppliedImpulse();
        }
      }
    }
    events.push_back(std::move(e));
  }
  std::sort(newPairs.begin(), newPairs.end(), keyLess);
  newPairs.erase(std::unique(newPairs.begin(), newPairs.end()), newPairs.end());
  for (const PairKey& old : pairs) {
    if (std::binary_search(newPairs.begin(), newPairs.end(), old, keyLess)) continue;
    PendingEvent e;
    e.type = old.trigger ? PendingEvent::Type::TriggerExit : PendingEvent::Type::CollisionExit;
    e.a = old.a;
    e.b = old.b;
    events.push_back(std::move(e));
  }
  pairs.swap(newPairs);
}

namespace {

// The objects that hear about a collider's contacts: its own, and its body's when that differs.
int recipientsOf(Collider& c, GameObject* out[2]) {
  int n = 0;
  out[n++] = &c.gameObject();
  if (Rigidbody* rb = c.attachedRigidbody())
    if (&rb->gameObject() != &c.gameObject()) out[n++] = &rb->gameObject();
  return n;
}

template <class F>
void sendToBehaviours(Engine& engine, GameObject& go, const char* name, F&& call) {
  if (!go.activeInHierarchy()) return;
  ObjectHandle h = go.handle();
  for (size_t i = 0; i < go.components().size(); ++i) {
    if (!Object::resolve(h)) return;  // destroyed by an earlier callback
    auto* b = dynamic_cast<Behaviour*>(go.componentAt(i));
    if (!b) continue;
    engine.guarded(b, name, [&] { call(*b); });
  }
}

}  // namespace

void PhysicsWorld::Impl::dispatchEvents() {
  if (events.empty()) return;
  Engine& engine = owner.engine();
  // Callbacks may add or remove colliders (and so touch `events` through dropPairsOf only):
  // work on a private copy.
  std::vector<PendingEvent> pending;
  pending.swap(events);
  for (PendingEvent& e : pending) {
    for (int side = 0; side < 2; ++side) {
      auto* self = static_cast<Collider*>(Object::resolve(side == 0 ? e.a : e.b));
      auto* other = static_cast<Collider*>(Object::resolve(side == 0 ? e.b : e.a));
      if (!self || !other) break;
      GameObject* targets[2];
      int count = recipientsOf(*self, targets);
      ObjectHandle targetHandles[2] = {targets[0]->handle(), count > 1 ? targets[1]->handle() : ObjectHandle{}};
      for (int t = 0; t < count; ++t) {
        auto* go = static_cast<GameObject*>(Object::resolve(targetHandles[t]));
        other = static_cast<Collider*>(Object::resolve(side == 0 ? e.b : e.a));
        if (!go || !other) continue;
        switch (e.type) {
          case PendingEvent::Type::TriggerEnter:
            sendToBehaviours(engine, *go, "onTriggerEnter", [&](Behaviour& b) {
              if (auto* o = static_cast<Collider*>(Object::resolve(side == 0 ? e.b : e.a))) b.onTriggerEnter(*o);
            });
            break;
          case PendingEvent::Type::TriggerExit:
            sendToBehaviours(engine, *go, "onTriggerExit", [&](Behaviour& b) {
              if (auto* o = static_cast<Collider*>(Object::resolve(side == 0 ? e.b : e.a))) b.onTriggerExit(*o);
            });
            break;
          case PendingEvent::Type::CollisionEnter:
          case PendingEvent::Type::CollisionExit: {
            Collision c;
            c.collider = other;
            c.rigidbody = other->attachedRigidbody();
            c.relativeVelocity = side == 0 ? e.relativeVelocity : e.relativeVelocity * -1.0f;
            c.impulse = side == 0 ? e.impulse : e.impulse * -1.0f;
            c.contacts = e.contacts;
            for (ContactPoint& p : c.contacts) {
              if (side == 1) {
                p.normal = p.normal * -1.0f;
                std::swap(p.thisCollider, p.otherCollider);
              }
            }
            bool enter = e.type == PendingEvent::Type::CollisionEnter;
            sendToBehaviours(engine, *go, enter ? "onCollisionEnter" : "onCollisionExit", [&](Behaviour& b) {
              if (!Object::resolve(side == 0 ? e.b : e.a)) return;
              if (enter) b.onCollisionEnter(c);
              else b.onCollisionExit(c);
            });
            break;
          }
        }
      }
    }
  }
}

}  // namespace engine
