/*
 * Builds the collider's shape afresh from its current fields, unscaled, and registers the radius
 * for access by name.
 */
#include "engine/physics/sphere_collider.h"

namespace engine {

ColliderShape SphereCollider::shape() const {
  ColliderShape s;
  s.kind = ColliderShape::Kind::Sphere;
  s.center = center;
  s.radius = radius;
  return s;
}

void SphereCollider::reflect(TypeBuilder<SphereCollider>& t) { t.field("radius", &SphereCollider::radius); }

}  // namespace engine
