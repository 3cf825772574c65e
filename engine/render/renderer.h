// Renderer: the base of every component that puts something on screen (meshes, sprites, lines,
// trails, particles, decals). It carries the material and the enabled flag (a disabled renderer
// draws nothing but keeps its state), and lists itself in the render registry while it is
// active and enabled, so the renderer never walks the whole scene. Camera-facing kinds build
// their triangles each frame into the renderer's per-material streams through appendGeometry().
#pragma once

#include "engine/core/component.h"
#include "engine/core/reflection.h"
#include "engine/render/aabb.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"

#include <memory>
#include <vector>

namespace engine {

// What a camera-facing renderer needs to know about the camera it is drawn for.
struct RenderView {
  Vector3 position;
  Vector3 forward{0, 0, 1};
  Vector3 right{1, 0, 0};
  Vector3 up{0, 1, 0};
};

class Renderer : public Behaviour {
 public:
  std::shared_ptr<Material> material;  // empty: the default grey material
  int sortingOrder = 0;                // among blended renderers: higher draws later

  // The material to draw with (never null).
  const Material& drawMaterial() const;
  // World-space box around what it draws; false when it draws nothing now.
  virtual bool worldBounds(Aabb& out) const = 0;
  // Camera-facing kinds: appends world-space triangles (colours already per vertex).
  virtual void appendGeometry(const RenderView& view, std::vector<Vertex>& verts,
                              std::vector<uint32_t>& indices) const {}
  // True for mesh renderers, which draw their MeshFilter's mesh with their transform.
  virtual bool drawsMesh() const { return false; }

  void onEnable() override;
  void onDisable() override;

  static constexpr const char* kTypeName = "Renderer";
  static void reflect(TypeBuilder<Renderer>& t);
};

// A camera-facing strip through `points` with a width and colour per point, used by lines and
// trails. Appends nothing for fewer than two points.
void appendRibbon(const RenderView& view, const std::vector<Vector3>& points,
                  const std::vector<float>& widths, const std::vector<Color>& colors,
                  std::vector<Vertex>& verts, std::vector<uint32_t>& indices);

}  // namespace engine
