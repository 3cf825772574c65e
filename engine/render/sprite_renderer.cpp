/*
 * Builds the quad of a sprite in world space as four vertices and two triangles. worldBounds gives
 * a box that holds the quad however it is turned, while appendGeometry picks the right and up axes
 * from the billboard mode, scales them to half the size and passes them to appendBillboard.
 */
#include "engine/render/sprite_renderer.h"

#include "engine/core/transform.h"

#include <algorithm>

namespace engine {

// `right` and `up` are half-extents, not unit vectors. Indices count from the vertices already
// present, so many quads can share one buffer: after 8 vertices the triangles are 8,9,10 and
// 8,10,11.
void appendBillboard(const Vector3& center, const Vector3& right, const Vector3& up, const Color& color,
                     std::vector<Vertex>& verts, std::vector<uint32_t>& indices) {
  uint32_t b = static_cast<uint32_t>(verts.size());
  Vector3 n = Vector3::cross(up, right).normalized();
  verts.push_back({center - right - up, n, {0, 0}, color});
  verts.push_back({center - right + up, n, {0, 1}, color});
  verts.push_back({center + right + up, n, {1, 1}, color});
  verts.push_back({center + right - up, n, {1, 0}, color});
  indices.insert(indices.end(), {b, b + 1, b + 2, b, b + 2, b + 3});
}

bool SpriteRenderer::worldBounds(Aabb& out) const {
  Vector3 s = transform().lossyScale();
  // Half the longer side times just over the square root of 2 covers the half-diagonal at any
  // rotation. A 2 x 1 sprite at scale 1 gets r = 1.415, against a true 1.118.
  float r = 0.5f * std::max(std::abs(size.x * s.x), std::abs(size.y * s.y)) * 1.415f;
  out = Aabb::fromCenterSize(transform().position(), {2 * r, 2 * r, 2 * r});
  return true;
}

void SpriteRenderer::appendGeometry(const RenderView& view, std::vector<Vertex>& verts,
                                    std::vector<uint32_t>& indices) const {
  Transform& t = transform();
  Vector3 s = t.lossyScale();
  Vector3 right, up;
  switch (billboard) {
    case BillboardMode::FaceCamera:
      right = view.right;
      up = view.up;
      break;
    case BillboardMode::Upright: {
      Vector3 toCam = view.position - t.position();
      // Dropping the height difference keeps the figure vertical when the camera is above or below
      // it.
      toCam.y = 0;
      Vector3 f = toCam.sqrMagnitude() > 1e-8f ? toCam.normalized() : -view.forward;
      up = Vector3::up();
      right = Vector3::cross(up, f).normalized();
      break;
    }
    case BillboardMode::None:
      right = t.right();
      up = t.up();
      break;
  }
  appendBillboard(t.position(), right * (0.5f * size.x * s.x), up * (0.5f * size.y * s.y), color, verts,
                  indices);
}

void SpriteRenderer::reflect(TypeBuilder<SpriteRenderer>& t) {
  t.field("size", &SpriteRenderer::size);
  t.field("color", &SpriteRenderer::color);
  t.field("billboard", &SpriteRenderer::billboard);
}

}  // namespace engine
