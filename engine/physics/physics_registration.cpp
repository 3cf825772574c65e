// The world's side of components joining and leaving: proxies for colliders, bodies and
// joints, and where a collider goes (a child shape of its body or an object of its own).
#include "engine/physics/world_impl.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/physics/character_controller.h"
#include "engine/physics/character_joint.h"
#include "engine/physics/mesh_collider.h"
#include "engine/physics/rigidbody.h"

#include <algorithm>
#include <utility>

namespace engine {

using namespace physics_detail;

namespace {

// Erases in constant time by moving the last entry into the gap, so list order is not kept.
// Removing index 1 of 4 moves entry 3 to slot 1, rewrites its index to 1 and shrinks the list to
// 3. The proxy is destroyed here, so callers must be finished with it.
template <class T>
void swapErase(std::vector<std::unique_ptr<T>>& list, T* item) {
  size_t i = item->index;
  // A stale index or a proxy from another list leaves the list untouched.
  if (i >= list.size() || list[i].get() != item) return;
  if (i + 1 != list.size()) {
    std::swap(list[i], list.back());
    list[i]->index = i;
  }
  list.pop_back();
}

}  // namespace

PhysicsWorld::Impl::Impl(PhysicsWorld& o) : owner(o) {
  // Split impulses push overlapping bodies apart without adding speed, so crates that spawn
  // slightly inside each other or the floor settle instead of jumping.
  world.getSolverInfo().m_splitImpulse = 1;
  world.getSolverInfo().m_numIterations = 10;
  world.getDispatchInfo().m_allowedCcdPenetration = 0.0f;
  // With this off, Bullet refreshes the bounds of active objects only; an inactive object moved by
  // hand needs its bounds updated explicitly, or the broadphase keeps finding it at its old place.
  world.setForceUpdateAllAabbs(false);
}

PhysicsWorld::Impl::~Impl() {
  // Everything leaves Bullet's world before the proxies that own the objects go.
  for (auto& j : joints) {
    clearJoint(*j);
    // Components can outlive the world, so their back pointers are cleared before the proxies are
    // freed.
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

// Searches from the collider's own object up through its parents, so the nearest body wins. Bodies
// without a proxy in this world are passed over, which addBody and removeBody rely on.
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
  // The reference survives the move into the list because the proxy itself stays on the heap.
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

// Picks the collider's place: a solid, non-mesh shape under a body becomes a child of that body's
// compound, while the others get an object of their own. Characters never look for a body.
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
    // Must equal the position in `children`: with two children present, the new one gets 2.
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
    // Erasing shifts later children down: after slot 1 of 3 goes, the old child 2 becomes 1.
    for (size_t i = 0; i < b.children.size(); ++i) b.children[i]->childIndex = static_cast<int>(i);
    b.rebuild = true;
    // The compound still points at this shape until the body is rebuilt: rebuild now.
    rebuildBody(b);
    p.body = nullptr;
    p.childIndex = -1;
  }
  // The object leaves the world before it is freed, and is freed before the shape it points to.
  removeOwnObject(p);
  p.object.reset();
  p.shape.reset();
  p.meshArray.reset();
  p.follows = nullptr;
  p.posed = false;
  dirty = true;
}

// Compares each collider's present body with the one the hierarchy now gives it, and rebuilds only
// those that differ.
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
  pairs.erase(
      std::remove_if(pairs.begin(), pairs.end(), [h](const PairKey& k) { return k.a == h || k.b == h; }),
      pairs.end());
}

void PhysicsWorld::Impl::addBody(Rigidbody& rb) {
  auto b = std::make_unique<BodyProxy>();
  b->rb = &rb;
  b->handle = rb.handle();
  b->index = bodies.size();
  b->depth = depthOf(rb.transform());
  // Set before reattachHierarchy runs, since owningBody ignores a body whose proxy is still null.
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
    // Joints may still name this proxy on either side; these pointers would dangle once it is
    // freed.
    if (j->bodyA == b) j->bodyA = nullptr;
    if (j->bodyB == b) j->bodyB = nullptr;
  }
  removeBodyFromWorld(*b);
  // Copied because the body's own list is emptied before the children are attached again.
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
  // With this body unregistered, each child finds the next body up the hierarchy, or gets an
  // object of its own if there is none.
  for (ColliderProxy* c : children) attach(*c);
  // Colliders that merely followed the body are not in its child list, so they are found by
  // scanning.
  for (auto& c : colliders)
    if (c->follows == &rb) {
      detach(*c);
      attach(*c);
    }
  swapErase(bodies, b);
  writeBackOrderDirty = true;
  dirty = true;
}

// Only registers the proxy and marks the world dirty; no constraint is built here.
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
  // Has to come before swapErase, which frees the proxy.
  clearJoint(*p);
  j.proxy_ = nullptr;
  j.world_ = nullptr;
  swapErase(joints, p);
}

}  // namespace engine
