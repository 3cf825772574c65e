/*
 * Keeps renderers listed in the render registry while enabled, and turns a line of points into a
 * strip of triangles that faces the camera. appendRibbon adds to the caller's buffers, so several
 * ribbons can share one stream.
 */
#include "engine/render/renderer.h"

#include "engine/render/render_registry.h"

namespace engine {

const Material& Renderer::drawMaterial() const { return material ? *material : *Material::defaultLit(); }

void Renderer::onEnable() { RenderRegistry::instance().add(this); }

void Renderer::onDisable() { RenderRegistry::instance().remove(this); }

void Renderer::reflect(TypeBuilder<Renderer>& t) {
  t.field("material", &Renderer::material);
  t.field("sortingOrder", &Renderer::sortingOrder);
}

void appendRibbon(const RenderView& view, const std::vector<Vector3>& points,
                  const std::vector<float>& widths, const std::vector<Color>& colors,
                  std::vector<Vertex>& verts, std::vector<uint32_t>& indices) {
  size_t n = points.size();
  if (n < 2) return;
  uint32_t base = static_cast<uint32_t>(verts.size());
  for (size_t i = 0; i < n; ++i) {
    // Runs from the previous point to the next; the two end points use their single neighbour.
    Vector3 tangent = (points[std::min(i + 1, n - 1)] - points[i == 0 ? 0 : i - 1]).normalized();
    Vector3 toCam = (view.position - points[i]).normalized();
    Vector3 side = Vector3::cross(tangent, toCam).normalized();
    // A tangent pointing at the camera, or repeated points, gives no sideways direction; the
    // camera's right keeps the width.
    if (side.sqrMagnitude() == 0.0f) side = view.right;
    float half = 0.5f * widths[i];
    float v = static_cast<float>(i) / static_cast<float>(n - 1);
    verts.push_back({points[i] - side * half, toCam, {v, 0}, colors[i]});
    verts.push_back({points[i] + side * half, toCam, {v, 1}, colors[i]});
  }
  for (uint32_t i = 0; i + 1 < n; ++i) {
    // With base 10, segment 1 has a = 12 and uses vertices 12 to 15.
    uint32_t a = base + i * 2;
    // Ribbons are drawn without culling, so the winding does not matter.
    indices.insert(indices.end(), {a, a + 1, a + 3, a, a + 3, a + 2});
  }
}

}  // namespace engine
