// Which colliders a query or a capsule sweep may hit, and which collider a Bullet hit stands for.
#include "engine/physics/world_impl.h"

#include "engine/core/game_object.h"

namespace engine {

using namespace physics_detail;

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

}  // namespace engine
