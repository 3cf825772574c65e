/*
 * Describes a box by its centre and full edge lengths, unscaled, and exposes the size to
 * reflection.
 */
#include "engine/physics/box_collider.h"

namespace engine {

ColliderShape BoxCollider::shape() const {
  ColliderShape s;
  s.kind = ColliderShape::Kind::Box;
  s.center = center;
  s.size = size;
  return s;
}

void BoxCollider::reflect(TypeBuilder<BoxCollider>& t) { t.field("size", &BoxCollider::size); }

}  // namespace engine
