// StaticBatcher: merges the meshes of static MeshRenderers that share a material and a layer
// into one world-space mesh per 16 m cell of the map, so a labyrinth of hundreds of wall pieces
// costs a few dozen draw calls while far cells are still culled. Rebuilt when the render
// registry reports a change to the static set. Owned by the SceneRenderer; works without GL.
#pragma once

#include "engine/render/aabb.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace engine {

class Renderer;

struct StaticBatch {
  std::shared_ptr<const Material> material;
  std::unique_ptr<Mesh> mesh;
  Aabb bounds;
  int layer = 0;
  int sources = 0;  // renderers merged into it
};

class StaticBatcher {
 public:
  static constexpr float kCellSize = 16.0f;

  // Rebuilds the batches from the registry's static renderers when the static set changed.
  // Returns true when it rebuilt.
  bool update(const std::vector<Renderer*>& renderers, uint64_t staticVersion);
  const std::vector<StaticBatch>& batches() const { return batches_; }

 private:
  std::vector<StaticBatch> batches_;
  uint64_t builtVersion_ = 0;
};

}  // namespace engine
