// PhysicsWorld::Impl: the Bullet side of the physics module. Private to engine/physics (and the
// physics benchmark, which compares against raw Bullet on the same world); it is the only
// header that includes Bullet.
//
// Model: every registered collider has a ColliderProxy. A collider under a Rigidbody (solid,
// not a mesh, not a capsule) is a child shape of that body's compound; every other collider
// owns a btCollisionObject of its own (static scenery, trigger volumes, meshes, the character
// capsule). Each Rigidbody has a BodyProxy with one btRigidBody. Broadphase groups decide which
// pairs Bullet even looks at (static scenery never pairs with static scenery or kinematic
// bodies; the capsule only pairs with triggers and dynamic bodies).
#pragma once

#include "engine/core/object.h"
#include "engine/core/transform.h"
#include "engine/math/quaternion.h"
#include "engine/math/vector3.h"
#include "engine/physics/collider.h"
#include "engine/physics/collision.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/swept_dynamics_world.h"

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace engine::physics_detail {

// Broadphase groups. kQuery is the group every query callback belongs to.
enum Group : int {
  kStatic = 1,
  kStaticTrigger = 2,
  kDynamic = 4,
  kKinematic = 8,
  kCharacter = 16,
  kMovingTrigger = 32,
  kQuery = 64,
};
inline constexpr int kMaskStatic = kDynamic | kMovingTrigger | kQuery;
inline constexpr int kMaskStaticTrigger = kDynamic | kKinematic | kCharacter | kMovingTrigger | kQuery;
inline constexpr int kMaskDynamic =
    kStatic | kStaticTrigger | kDynamic | kKinematic | kCharacter | kMovingTrigger | kQuery;
inline constexpr int kMaskKinematic = kStaticTrigger | kDynamic | kMovingTrigger | kQuery;
inline constexpr int kMaskCharacter = kStaticTrigger | kDynamic | kMovingTrigger | kQuery;
inline constexpr int kMaskMovingTrigger =
    kStatic | kStaticTrigger | kDynamic | kKinematic | kCharacter | kMovingTrigger | kQuery;

// btCollisionObject::getUserIndex() tells what its user pointer is.
enum ObjectKind : int { kColliderObject = 1, kBodyObject = 2 };

inline btVector3 toBt(const Vector3& v) { return {v.x, v.y, v.z}; }
inline Vector3 fromBt(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
inline btQuaternion toBt(const Quaternion& q) { return {q.x, q.y, q.z, q.w}; }
inline Quaternion fromBt(const btQuaternion& q) { return {q.x(), q.y(), q.z(), q.w()}; }
inline btTransform toBt(const Vector3& p, const Quaternion& q) { return btTransform(toBt(q), toBt(p)); }

struct BodyProxy;

struct ColliderProxy {
  Collider* collider = nullptr;
  ObjectHandle handle;
  size_t index = 0;              // position in Impl::colliders
  BodyProxy* body = nullptr;     // compound owner, when a child shape of a body
  int childIndex = -1;           // index in the compound
  Rigidbody* follows = nullptr;  // body an own-object collider moves with (triggers)
  bool character = false;
  bool trigger = false;
  bool staticMesh = false;

  // Shape as built.
  ColliderShape applied;
  Vector3 appliedScale{1, 1, 1};
  btTransform localOffset = btTransform::getIdentity();  // shape centre in the object's frame
  std::unique_ptr<btCollisionShape> shape;
  std::vector<btVector3> meshVertices;
  std::vector<int> meshIndices;
  std::unique_ptr<btTriangleIndexVertexArray> meshArray;

  // Own object (not used when part of a body).
  std::unique_ptr<btCollisionObject> object;
  bool inWorld = false;
  int group = 0;
  int mask = 0;
  Vector3 lastPosition{};
  Quaternion lastRotation{};
  bool posed = false;

  // Compound child pose relative to the body's object, as last given.
  btTransform childPose = btTransform::getIdentity();
};

struct BodyProxy {
  Rigidbody* rb = nullptr;
  ObjectHandle handle;
  size_t index = 0;
  int depth = 0;
  std::unique_ptr<btRigidBody> body;
  std::unique_ptr<btCompoundShape> compound;
  std::vector<ColliderProxy*> children;
  btVector3 comLocal{0, 0, 0};  // centre of mass in the object's frame
  btVector3 inertia{1, 1, 1};
  bool rebuild = true;
  bool inWorld = false;
  uint32_t generation = 0;  // bumped whenever the btRigidBody is rebuilt or re-added

  bool appliedKinematic = false;
  bool appliedGravity = true;
  float appliedMass = -1.0f;
  float appliedDrag = -1.0f;
  float appliedAngularDrag = -1.0f;
  int appliedConstraints = -1;

  Vector3 writtenPosition{};
  Quaternion writtenRotation{};
  bool written = false;
};

struct JointProxy {
  CharacterJoint* joint = nullptr;
  ObjectHandle handle;
  size_t index = 0;
  BodyProxy* bodyA = nullptr;
  BodyProxy* bodyB = nullptr;
  uint32_t generationA = 0;
  uint32_t generationB = 0;
  std::unique_ptr<btTypedConstraint> constraint;
  bool inWorld = false;
  // Joint frames in each body's object frame, fixed at the first build so rebuilding a body
  // (turning a ragdoll kinematic and back) keeps the limbs' rest pose.
  bool framesKnown = false;
  btTransform frameA = btTransform::getIdentity();
  btTransform frameB = btTransform::getIdentity();
};

// One pair of colliders in contact (or overlapping, for triggers) after a step.
struct PairKey {
  ObjectHandle a;  // lower instance id first
  ObjectHandle b;
  bool trigger = false;
  bool operator==(const PairKey& o) const { return a == o.a && b == o.b; }
};

// Order of the touching list (by instance slot, then generation): exit events follow it.
inline bool pairKeyLess(const PairKey& x, const PairKey& y) {
  if (x.a.index != y.a.index) return x.a.index < y.a.index;
  if (x.a.generation != y.a.generation) return x.a.generation < y.a.generation;
  if (x.b.index != y.b.index) return x.b.index < y.b.index;
  return x.b.generation < y.b.generation;
}

// Hash of the two colliders of a pair (the trigger flag follows from them, as in ==).
struct PairKeyHash {
  size_t operator()(const PairKey& k) const noexcept {
    uint64_t x = (static_cast<uint64_t>(k.a.index) << 32 | k.b.index) * 0x9e3779b97f4a7c15ull;
    x ^= (static_cast<uint64_t>(k.a.generation) << 32 | k.b.generation) + 0x7f4a7c159e3779b9ull + (x << 6) +
         (x >> 2);
    x ^= x >> 29;
    return static_cast<size_t>(x);
  }
};

// Working memory of the contact pass, kept between steps so a step allocates nothing once
// the world has settled.
struct ContactScratch {
  struct Found {
    PairKey key;
    ColliderProxy* a;
    ColliderProxy* b;
    bool enterClose;
    int firstPoint = -1;  // chain through `points`, in manifold order
    int lastPoint = -1;
  };
  struct Point {
    const btManifoldPoint* point;
    bool aIs0;  // the pair's `a` is the manifold's body 0
    int next;
  };
  std::vector<Found> found;  // in the order Bullet's manifolds first show each pair
  std::vector<Point> points;
  // `found` indexed by pair: open addressing over a power-of-two table of indices into
  // `found` (-1 is empty), refilled each step without giving its memory back.
  std::vector<int> foundSlots;

  // The index in `found` of `key`'s entry, adding one made by `make` when there is none.
  template <class Make>
  size_t findOrAdd(const PairKey& key, Make&& make) {
    if ((found.size() + 1) * 2 > foundSlots.size()) rehash((found.size() + 1) * 4);
    const size_t mask = foundSlots.size() - 1;
    const size_t home = hashOf(key) & mask;
    for (size_t i = home;; i = (i + 1) & mask) {
      int& slot = foundSlots[i];
      if (slot < 0) {
        slot = static_cast<int>(found.size());
        found.push_back(make());
        return found.size() - 1;
      }
      if (found[static_cast<size_t>(slot)].key == key) return static_cast<size_t>(slot);
    }
  }
  bool contains(const PairKey& key) const {
    if (foundSlots.empty()) return false;
    const size_t mask = foundSlots.size() - 1;
    const size_t home = hashOf(key) & mask;
    for (size_t i = home;; i = (i + 1) & mask) {
      int slot = foundSlots[i];
      if (slot < 0) return false;
      if (found[static_cast<size_t>(slot)].key == key) return true;
    }
  }
  void clear() {
    found.clear();
    points.clear();
    std::fill(foundSlots.begin(), foundSlots.end(), -1);
  }

 private:
  static size_t hashOf(const PairKey& key) { return PairKeyHash{}(key); }
  void rehash(size_t atLeast) {
    size_t size = 16;
    while (size < atLeast) size *= 2;
    foundSlots.assign(size, -1);
    const size_t mask = size - 1;
    for (size_t n = 0; n < found.size(); ++n) {
      size_t i = hashOf(found[n].key) & mask;
      while (foundSlots[i] >= 0) i = (i + 1) & mask;
      foundSlots[i] = static_cast<int>(n);
    }
  }
};

struct PendingEvent {
  enum class Type { TriggerEnter, TriggerExit, CollisionEnter, CollisionExit } type;
  ObjectHandle a;
  ObjectHandle b;
  Vector3 relativeVelocity{};          // b's velocity minus a's
  Vector3 impulse{};                   // on a
  std::vector<ContactPoint> contacts;  // as seen from a (normals towards a)
};

// Decides which collider a query or a capsule sweep may hit.
struct QueryFilter {
  int layerMask = ~0;
  bool hitTriggers = true;
  bool solidOnly = false;  // capsule sweeps: never triggers
  const btCollisionObject* ignore = nullptr;
  const Transform* ignoreHierarchy = nullptr;  // capsule sweeps skip their own object tree

  bool acceptCollider(const Collider* c) const;
  // Object-level test for the broadphase; exact per-child test in resolve().
  bool acceptObject(const btCollisionObject* o) const;
};

// Steps from `t` up to its root; bodies are written back parents first.
inline int depthOf(const Transform& t) {
  int d = 0;
  for (const Transform* p = t.parent(); p; p = p->parent()) ++d;
  return d;
}

// The collider a hit on `object` (child `childIndex` of a compound) stands for.
Collider* resolveCollider(const btCollisionObject* object, int childIndex);
ColliderProxy* resolveProxy(const btCollisionObject* object, int childIndex);

}  // namespace engine::physics_detail

namespace engine {

struct PhysicsWorld::Impl {
  explicit Impl(PhysicsWorld& owner);
  ~Impl();

  PhysicsWorld& owner;
  btDefaultCollisionConfiguration configuration;
  btCollisionDispatcher dispatcher{&configuration};
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  physics_detail::SweptDynamicsWorld world{&dispatcher, &broadphase, &solver, &configuration};
  btSphereShape placeholderShape{0.01f};  // bodies without colliders
  float lastStepDt = 0.02f;
  bool dirty = false;  // something was added or changed since the last sync
  int addedSinceOptimize = 0;

  std::vector<std::unique_ptr<physics_detail::ColliderProxy>> colliders;
  std::vector<std::unique_ptr<physics_detail::BodyProxy>> bodies;
  std::vector<std::unique_ptr<physics_detail::JointProxy>> joints;
  std::vector<physics_detail::BodyProxy*> writeBackOrder;  // dynamic bodies, parents first
  bool writeBackOrderDirty = true;

  std::vector<physics_detail::PairKey> pairs;     // touching after the last step, sorted
  std::vector<physics_detail::PairKey> newPairs;  // scratch
  std::vector<physics_detail::PendingEvent> events;
  physics_detail::ContactScratch contactScratch;

  // Registration (components call these from onEnable/onDisable).
  void addCollider(Collider& c);
  void removeCollider(Collider& c);
  void addBody(Rigidbody& rb);
  void removeBody(Rigidbody& rb);
  void addJoint(CharacterJoint& j);
  void removeJoint(CharacterJoint& j);

  // Placement of a collider: in a compound or as its own object.
  Rigidbody* owningBody(const Collider& c) const;
  void attach(physics_detail::ColliderProxy& p);
  void detach(physics_detail::ColliderProxy& p);
  void reattachHierarchy(GameObject& root);
  void dropPairsOf(ObjectHandle h);

  // Shapes and objects.
  void buildShape(physics_detail::ColliderProxy& p, const ColliderShape& s, const Vector3& scale);
  void rebuildOwnObject(physics_detail::ColliderProxy& p);
  void placeOwnObject(physics_detail::ColliderProxy& p, bool force);
  void addOwnObject(physics_detail::ColliderProxy& p);
  void removeOwnObject(physics_detail::ColliderProxy& p);
  void wakeTouching(const btCollisionObject* o);
  void rebuildBody(physics_detail::BodyProxy& b);
  void applyBodySettings(physics_detail::BodyProxy& b, bool force);
  void addBodyToWorld(physics_detail::BodyProxy& b);
  void removeBodyFromWorld(physics_detail::BodyProxy& b);
  void detachJointsOf(physics_detail::BodyProxy& b);
  void buildJoint(physics_detail::JointProxy& j);
  void clearJoint(physics_detail::JointProxy& j);

  // The nearest hit of `shape` swept from `from` to `to` (no rotation), like Bullet's
  // convexSweepTest but skipping candidates behind the best hit.
  void sweep(const btConvexShape* shape, const btVector3& from, const btVector3& to,
             btCollisionWorld::ConvexResultCallback& cb);

  // Per step.
  void sync();
  void syncIfDirty() {
    if (dirty) sync();
  }
  void syncBody(physics_detail::BodyProxy& b);
  void syncOwn(physics_detail::ColliderProxy& p);
  void applyPending(physics_detail::BodyProxy& b);
  void writeBack();
  void collectEvents();
  void dispatchEvents();

  // The object pose (position, rotation) of a collider's object.
  static void objectPose(const Transform& t, Vector3& position, Quaternion& rotation);
};

}  // namespace engine
