// MeshRenderer: draws the object's MeshFilter mesh with its material at the object's transform.
// isStatic marks geometry that never moves (walls, floors, props placed by the level builder):
// the renderer merges static renderers that share a material into a few large batches, so a
// whole labyrinth costs a handful of draw calls. Moving a static object after the first frame
// is not picked up until the static set changes (enable/disable or a new static renderer).
#pragma once

#include "engine/render/renderer.h"

namespace engine {

class MeshFilter;

class MeshRenderer : public Renderer {
 public:
  bool isStatic = false;

  bool worldBounds(Aabb& out) const override;
  bool drawsMesh() const override { return true; }
  // The mesh drawn (from the MeshFilter), or nullptr.
  const Mesh* mesh() const;
  void onEnable() override;
  void onDisable() override;

  static constexpr const char* kTypeName = "MeshRenderer";
  static void reflect(TypeBuilder<MeshRenderer>& t);
};

// World bounds of a mesh under a transform (the box of the 8 transformed corners).
Aabb transformBounds(const Aabb& local, const Transform& t);

}  // namespace engine
