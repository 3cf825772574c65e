// LineRenderer: a camera-facing strip through a list of points — the grenade trajectory, the
// route line on the map, laser sights. Width and colour blend from start to end. With
// useWorldSpace false the points are in the object's local space and follow it.
#pragma once

#include "engine/render/renderer.h"

#include <vector>

namespace engine {

class LineRenderer : public Renderer {
 public:
  std::vector<Vector3> positions;
  float startWidth = 0.1f;
  float endWidth = 0.1f;
  Color startColor = Color::white();
  Color endColor = Color::white();
  bool useWorldSpace = true;
  bool loop = false;

  int positionCount() const { return static_cast<int>(positions.size()); }
  void setPositionCount(int n);
  void setPosition(int index, const Vector3& p);  // out of range: warning, ignored
  void setPositions(std::vector<Vector3> points) { positions = std::move(points); }
  void setWidth(float w) { startWidth = endWidth = w; }
  void setColor(const Color& c) { startColor = endColor = c; }

  bool worldBounds(Aabb& out) const override;
  void appendGeometry(const RenderView& view, std::vector<Vertex>& verts,
                      std::vector<uint32_t>& indices) const override;
  static constexpr const char* kTypeName = "LineRenderer";
  static void reflect(TypeBuilder<LineRenderer>& t);

 private:
  std::vector<Vector3> worldPoints() const;
};

}  // namespace engine
