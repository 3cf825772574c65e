// TrailRenderer: a fading ribbon behind a moving object — bullet tracers, grenade smoke trails.
// Each lateUpdate it records the object's position (when it moved at least minVertexDistance)
// and forgets points older than `time` seconds; width and colour run from the head (start) to
// the tail (end). With autodestruct the object is destroyed once it stops and the trail is gone.
#pragma once

#include "engine/render/renderer.h"

#include <deque>

namespace engine {

class TrailRenderer : public Renderer {
 public:
  float time = 0.5f;
  float startWidth = 0.1f;
  float endWidth = 0.0f;
  Color startColor = Color::white();
  Color endColor{1, 1, 1, 0};
  float minVertexDistance = 0.1f;
  bool emitting = true;
  bool autodestruct = false;

  void clear() { points_.clear(); }
  int positionCount() const { return static_cast<int>(points_.size()); }

  void lateUpdate() override;
  void onEnable() override;
  bool worldBounds(Aabb& out) const override;
  void appendGeometry(const RenderView& view, std::vector<Vertex>& verts,
                      std::vector<uint32_t>& indices) const override;
  static constexpr const char* kTypeName = "TrailRenderer";
  static void reflect(TypeBuilder<TrailRenderer>& t);

 private:
  struct Point {
    Vector3 position;
    float born;
  };
  std::deque<Point> points_;  // oldest first
  bool hadPoints_ = false;
};

}  // namespace engine
