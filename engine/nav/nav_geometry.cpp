/*
 * Gathers the colliders that count as scenery into one world-space triangle list.
 * collectStaticGeometry walks the live objects, isStatic filters their colliders and addCollider
 * converts each by shape. Boxes, spheres and capsules all go through addBox, which records a solid
 * as well as triangles; mesh colliders add triangles only. Everything is appended to shared
 * arrays, so each shape offsets its indices by the vertex count from before it was added.
 */
#include "engine/nav/nav_geometry.h"

#include "engine/core/engine.h"
#include "engine/nav/nav_mesh_agent.h"
#include "engine/physics/collider.h"
#include "engine/physics/mesh_collider.h"
#include "engine/physics/rigidbody.h"

namespace engine {

// Vertices aren't shared between triangles: with 12 already stored, the new one gets indices 12,
// 13 and 14.
void NavGeometry::addTriangle(const Vector3& a, const Vector3& b, const Vector3& c) {
  int base = vertexCount();
  for (const Vector3* v : {&a, &b, &c}) vertices.insert(vertices.end(), {v->x, v->y, v->z});
  indices.insert(indices.end(), {base, base + 1, base + 2});
}

// Adds 8 vertices, 12 triangles and 24 floats in solids. The corner order matters, because kFaces
// picks each side by its bits: the +x face is 1, 5, 7, 3, the corners with bit 0 set.
void NavGeometry::addBox(const Vector3 (&corners)[8]) {
  int base = vertexCount();
  for (const Vector3& v : corners) vertices.insert(vertices.end(), {v.x, v.y, v.z});
  for (const Vector3& v : corners) solids.insert(solids.end(), {v.x, v.y, v.z});
  // Two triangles per face; the bake treats triangles as two-sided, so winding is free.
  static constexpr int kFaces[6][4] = {
      {0, 2, 6, 4}, {1, 5, 7, 3},  // -x, +x
      {0, 4, 5, 1}, {2, 3, 7, 6},  // -y, +y
      {0, 1, 3, 2}, {4, 6, 7, 5},  // -z, +z
  };
  // Each face is split along the diagonal from its first to its third corner: 0, 2, 6, 4 becomes
  // 0, 2, 6 and 0, 6, 4.
  for (const auto& f : kFaces) {
    indices.insert(indices.end(), {base + f[0], base + f[1], base + f[2]});
    indices.insert(indices.end(), {base + f[0], base + f[2], base + f[3]});
  }
}

void NavGeometry::addBox(const Vector3& min, const Vector3& max) {
  Vector3 corners[8];
  // Corner 5 is binary 101, so it takes max.x, min.y and max.z.
  for (int i = 0; i < 8; ++i)
    corners[i] = {(i & 1) ? max.x : min.x, (i & 2) ? max.y : min.y, (i & 4) ? max.z : min.z};
  addBox(corners);
}

namespace {

// A local-space box (centre, full size) through the object's transform.
void addTransformedBox(NavGeometry& g, const Transform& t, const Vector3& center, const Vector3& size) {
  Vector3 half = size * 0.5f;
  Vector3 corners[8];
  // Each corner is transformed by itself, so a rotated box keeps its own shape instead of growing
  // to an axis-aligned one.
  for (int i = 0; i < 8; ++i) {
    Vector3 local{center.x + ((i & 1) ? half.x : -half.x), center.y + ((i & 2) ? half.y : -half.y),
                  center.z + ((i & 4) ? half.z : -half.z)};
    corners[i] = t.transformPoint(local);
  }
  g.addBox(corners);
}

bool isStatic(const Collider& c) {
  if (!c.isActiveAndEnabled() || c.isTrigger) return false;
  // A kinematic body doesn't rule its collider out; it is baked where it stands at this moment.
  if (const Rigidbody* rb = c.attachedRigidbody(); rb && !rb->isKinematic) return false;
  return c.getComponentInParent<NavMeshAgent>() == nullptr;
}

void addCollider(NavGeometry& g, const Collider& c) {
  const Transform& t = c.transform();
  ColliderShape s = c.shape();
  switch (s.kind) {
    case ColliderShape::Kind::Box:
      addTransformedBox(g, t, s.center, s.size);
      break;
    case ColliderShape::Kind::Sphere:
      addTransformedBox(g, t, s.center, Vector3::one() * (2.0f * s.radius));
      break;
    case ColliderShape::Kind::Capsule: {
      Vector3 size = Vector3::one() * (2.0f * s.radius);
      // The length never drops below the diameter: radius 0.5 with height 0.6 gives 1.0, a cube. A
      // direction other than 0 or 2 means the y axis.
      float length = s.height > 2.0f * s.radius ? s.height : 2.0f * s.radius;
      if (s.direction == 0)
        size.x = length;
      else if (s.direction == 2)
        size.z = length;
      else
        size.y = length;
      addTransformedBox(g, t, s.center, size);
      break;
    }
    case ColliderShape::Kind::Mesh: {
      const auto* mesh = dynamic_cast<const MeshCollider*>(&c);
      if (!mesh) break;
      const auto& verts = mesh->vertices();
      const auto& idx = mesh->indices();
      // Must be read before the vertices go in. They are all copied in order, so index k of the
      // mesh becomes base + k.
      int base = g.vertexCount();
      int n = static_cast<int>(verts.size());
      g.vertices.reserve(g.vertices.size() + verts.size() * 3);
      for (const Vector3& v : verts) {
        Vector3 w = t.transformPoint(v);
        g.vertices.insert(g.vertices.end(), {w.x, w.y, w.z});
      }
      // Leftover indices that don't fill a triangle are ignored: 7 indices give two triangles.
      for (size_t i = 0; i + 2 < idx.size(); i += 3) {
        int a = idx[i], b = idx[i + 1], d = idx[i + 2];
        // A triangle with an index outside the mesh's own vertices is dropped; with the offset
        // added it could point into another collider's vertices.
        if (a < 0 || b < 0 || d < 0 || a >= n || b >= n || d >= n) continue;
        g.indices.insert(g.indices.end(), {base + a, base + b, base + d});
      }
      break;
    }
    case ColliderShape::Kind::Character:
      break;  // the player's capsule moves; it is never scenery
  }
}

}  // namespace

// With no static collider the result is empty, which the bakes report through noGeometry.
NavGeometry collectStaticGeometry(const Engine& engine) {
  NavGeometry g;
  for (GameObject* go : engine.liveObjects(false))
    for (Collider* c : go->getComponents<Collider>())
      if (isStatic(*c)) addCollider(g, *c);
  return g;
}

}  // namespace engine
