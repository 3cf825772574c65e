#include "engine/render/trail_renderer.h"

#include "engine/core/engine.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"

#include <algorithm>

namespace engine {

void TrailRenderer::onEnable() {
  Renderer::onEnable();
  // A trail re-enabled somewhere else (a pooled tracer) must not draw a streak from where it was;
  // it starts where it stands now, so a tracer spawned at the muzzle streaks from the muzzle.
  points_.clear();
  if (emitting) points_.push_back({transform().position(), Time::time()});
}

void TrailRenderer::lateUpdate() {
  float now = Time::time();
  while (!points_.empty() && now - points_.front().born > time) points_.pop_front();
  if (!points_.empty()) hadPoints_ = true;
  // A self-removing trail goes once it has come to rest and faded (a tracer that reached its
  // target), whether or not it is still emitting.
  if (autodestruct && hadPoints_ && points_.empty()) {
    destroy(&gameObject());
    return;
  }
  if (emitting) {
    Vector3 p = transform().position();
    if (points_.empty() || Vector3::distance(points_.back().position, p) >= minVertexDistance)
      points_.push_back({p, now});
    else if (!autodestruct)
      points_.back().born = std::max(points_.back().born, now - 1e-4f);  // a standing emitter keeps its head
  }
}

bool TrailRenderer::worldBounds(Aabb& out) const {
  if (points_.size() < 2) return false;
  out = Aabb{};
  for (const Point& p : points_) out.encapsulate(p.position);
  float w = std::max(startWidth, endWidth);
  out.min -= Vector3{w, w, w};
  out.max += Vector3{w, w, w};
  return true;
}

void TrailRenderer::appendGeometry(const RenderView& view, std::vector<Vertex>& verts,
                                   std::vector<uint32_t>& indices) const {
  if (points_.size() < 2) return;
  float now = Time::time();
  std::vector<Vector3> pts;
  std::vector<float> widths;
  std::vector<Color> colors;
  // Head first, so "start" is the newest end of the ribbon.
  for (auto it = points_.rbegin(); it != points_.rend(); ++it) {
    float age = time > 0 ? std::clamp((now - it->born) / time, 0.0f, 1.0f) : 1.0f;
    pts.push_back(it->position);
    widths.push_back(startWidth + (endWidth - startWidth) * age);
    colors.push_back(Color::lerp(startColor, endColor, age));
  }
  appendRibbon(view, pts, widths, colors, verts, indices);
}

void TrailRenderer::reflect(TypeBuilder<TrailRenderer>& t) {
  t.field("time", &TrailRenderer::time);
  t.field("startWidth", &TrailRenderer::startWidth);
  t.field("endWidth", &TrailRenderer::endWidth);
  t.field("startColor", &TrailRenderer::startColor);
  t.field("endColor", &TrailRenderer::endColor);
  t.field("minVertexDistance", &TrailRenderer::minVertexDistance);
  t.field("emitting", &TrailRenderer::emitting);
  t.field("autodestruct", &TrailRenderer::autodestruct);
  t.op("Clear", &TrailRenderer::clear);
}

}  // namespace engine
