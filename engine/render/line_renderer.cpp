/*
 * Turns a list of points into ribbon geometry for the current view. worldPoints resolves local
 * space and loop closing in one place, so worldBounds and appendGeometry work from the same path;
 * appendGeometry then computes a width and colour per point and passes them to appendRibbon.
 */
#include "engine/render/line_renderer.h"

#include "engine/core/log.h"
#include "engine/core/transform.h"

#include <algorithm>

namespace engine {

void LineRenderer::setPositionCount(int n) {
  // Negative counts become 0. Growing keeps the existing points and appends default ones.
  positions.resize(static_cast<size_t>(std::clamp(n, 0, 100000)));
}

void LineRenderer::setPosition(int index, const Vector3& p) {
  if (index < 0 || index >= positionCount()) {
    Log::warning("LineRenderer on '{}': position {} is outside 0..{}", name(), index, positionCount() - 1);
    return;
  }
  positions[static_cast<size_t>(index)] = p;
}

std::vector<Vector3> LineRenderer::worldPoints() const {
  std::vector<Vector3> pts;
  pts.reserve(positions.size() + 1);
  for (const Vector3& p : positions) pts.push_back(useWorldSpace ? p : transform().transformPoint(p));
  // A loop needs at least three points; with two, closing it would only retrace the same segment.
  if (loop && pts.size() > 2) pts.push_back(pts.front());
  return pts;
}

bool LineRenderer::worldBounds(Aabb& out) const {
  if (positions.size() < 2) return false;
  out = Aabb{};
  for (const Vector3& p : worldPoints()) out.encapsulate(p);
  // Pads by the full larger width: widths 0.1 and 0.4 grow the box by 0.4 on each side.
  float w = std::max(startWidth, endWidth);
  out.min -= Vector3{w, w, w};
  out.max += Vector3{w, w, w};
  return true;
}

void LineRenderer::appendGeometry(const RenderView& view, std::vector<Vertex>& verts,
                                  std::vector<uint32_t>& indices) const {
  std::vector<Vector3> pts = worldPoints();
  // Also keeps the division by size - 1 below from dividing by zero.
  if (pts.size() < 2) return;
  std::vector<float> widths(pts.size());
  std::vector<Color> colors(pts.size());
  for (size_t i = 0; i < pts.size(); ++i) {
    // Blending goes by point index, not distance. Five points give 0, 0.25, 0.5, 0.75 and 1, so
    // widths 0.1 to 0.3 reach 0.2 at the middle point however the points are spaced.
    float t = static_cast<float>(i) / static_cast<float>(pts.size() - 1);
    widths[i] = startWidth + (endWidth - startWidth) * t;
    colors[i] = Color::lerp(startColor, endColor, t);
  }
  appendRibbon(view, pts, widths, colors, verts, indices);
}

void LineRenderer::reflect(TypeBuilder<LineRenderer>& t) {
  t.field("positions", &LineRenderer::positions);
  t.field("startWidth", &LineRenderer::startWidth);
  t.field("endWidth", &LineRenderer::endWidth);
  t.field("startColor", &LineRenderer::startColor);
  t.field("endColor", &LineRenderer::endColor);
  t.field("useWorldSpace", &LineRenderer::useWorldSpace);
  t.field("loop", &LineRenderer::loop);
  t.op("SetWidth", &LineRenderer::setWidth);
}

}  // namespace engine
