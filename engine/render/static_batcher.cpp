/*
 * Bakes static meshes into world-space batches keyed by material, layer and map cell. A changed
 * version discards the whole set and rebuilds it from the renderer list; an equal one returns at
 * once, so edits to a source show up only with a new version.
 */
#include "engine/render/static_batcher.h"

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/render/mesh_renderer.h"

#include <cmath>
#include <map>
#include <tuple>

namespace engine {

bool StaticBatcher::update(const std::vector<Renderer*>& renderers, uint64_t staticVersion) {
  // builtVersion_ starts at 0, so the first build needs a version other than 0.
  if (staticVersion == builtVersion_) return false;
  builtVersion_ = staticVersion;
  batches_.clear();
  using Key = std::tuple<const Material*, int, int, int>;
  std::map<Key, size_t> index;
  for (Renderer* r : renderers) {
    auto* mr = dynamic_cast<MeshRenderer*>(r);
    if (!mr || !mr->isStatic) continue;
    const Mesh* mesh = mr->mesh();
    if (!mesh || mesh->indices().empty()) continue;
    Aabb wb;
    if (!mr->worldBounds(wb)) continue;
    Vector3 c = wb.center();
    // floor keeps cells equal in size across the origin: x = -3 gives cell -1, where a plain cast
    // would give 0 and join it with x = 3.
    int cx = static_cast<int>(std::floor(c.x / kCellSize));
    int cz = static_cast<int>(std::floor(c.z / kCellSize));
    std::shared_ptr<const Material> mat = mr->material ? mr->material : Material::defaultLit();
    int layer = mr->gameObject().layer();
    Key key{mat.get(), layer, cx, cz};
    // The map holds positions, not pointers, because batches_ may move its elements as it grows.
    auto [it, fresh] = index.try_emplace(key, batches_.size());
    if (fresh) {
      StaticBatch b;
      b.material = mat;
      b.mesh = std::make_unique<Mesh>();
      b.layer = layer;
      batches_.push_back(std::move(b));
    }
    StaticBatch& b = batches_[it->second];
    Transform& t = mr->transform();
    Vector3 s = t.lossyScale();
    Quaternion q = t.rotation();
    Vector3 p = t.position();
    // Normals go through the inverse scale so non-uniformly scaled boxes still light right.
    Vector3 inv{s.x != 0 ? 1 / s.x : 0, s.y != 0 ? 1 / s.y : 0, s.z != 0 ? 1 / s.z : 0};
    // One or three negative axes mirror the mesh; two amount to a rotation and keep the winding.
    bool mirrored = s.x * s.y * s.z < 0;
    size_t firstIndex = b.mesh->indices().size();
    b.mesh->append(
        *mesh, [&](const Vector3& v) { return p + q * Vector3::scale(v, s); },
        [&](const Vector3& n) { return q * Vector3::scale(n, inv); });
    if (mirrored) {
      // A mirror turns the winding inside out; swap two corners of each merged triangle.
      auto idx = b.mesh->indices();
      // Starting at firstIndex leaves the pieces merged earlier alone; a triangle 4,5,6 becomes
      // 4,6,5.
      for (size_t i = firstIndex; i + 2 < idx.size(); i += 3) std::swap(idx[i + 1], idx[i + 2]);
      auto verts = b.mesh->vertices();
      b.mesh->setGeometry(std::move(verts), std::move(idx));
    }
    // A mesh is filed by its centre and may reach past its cell, so the bounds grow from the real
    // extents.
    b.bounds.encapsulate(wb);
    ++b.sources;
  }
  return true;
}

}  // namespace engine
