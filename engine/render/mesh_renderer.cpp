/*
 * Connects mesh-drawing components to the render registry. A renderer looks up the mesh through
 * its object's MeshFilter at each call, so a swapped mesh is seen without registering again. Mesh
 * swaps, and static renderers being enabled or disabled, bump the static version that tells
 * batches to rebuild.
 */
#include "engine/render/mesh_renderer.h"

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/render_registry.h"

namespace engine {

void MeshFilter::setMesh(std::shared_ptr<Mesh> m) {
  mesh = std::move(m);
  RenderRegistry::instance().staticChanged();
}

void MeshFilter::reflect(TypeBuilder<MeshFilter>& t) { t.field("mesh", &MeshFilter::mesh); }

const Mesh* MeshRenderer::mesh() const {
  auto* f = gameObject().getComponent<MeshFilter>();
  return f && f->mesh ? f->mesh.get() : nullptr;
}

Aabb transformBounds(const Aabb& local, const Transform& t) {
  Aabb out;
  if (local.empty()) return out;
  for (int i = 0; i < 8; ++i) {
    // Bits 0, 1 and 2 of i pick max over min on x, y and z: i = 5 gives max.x, min.y, max.z.
    Vector3 c{(i & 1) ? local.max.x : local.min.x, (i & 2) ? local.max.y : local.min.y,
              (i & 4) ? local.max.z : local.min.z};
    out.encapsulate(t.transformPoint(c));
  }
  return out;
}

bool MeshRenderer::worldBounds(Aabb& out) const {
  const Mesh* m = mesh();
  if (!m || m->indices().empty()) return false;
  out = transformBounds(m->bounds(), transform());
  return true;
}

void MeshRenderer::onEnable() {
  RenderRegistry::instance().add(this);
  if (isStatic) RenderRegistry::instance().staticChanged();
}

void MeshRenderer::onDisable() {
  RenderRegistry::instance().remove(this);
  if (isStatic) RenderRegistry::instance().staticChanged();
}

void MeshRenderer::reflect(TypeBuilder<MeshRenderer>& t) { t.field("isStatic", &MeshRenderer::isStatic); }

}  // namespace engine
