// PathFinding: the route line on the floor that leads the player to the level exit once all
// hostages are rescued. While the route is on, every frame asks the navigation mesh for a path
// from the player to the destination and lays the line along the path's corners, 0.2 m above
// the floor. A failed query leaves the line as it was, so it never flickers away in a spot the
// mesh does not cover. The component's own trigger volume switches the route off when the
// player walks into it (put it at the exit).
//
// Lifecycle: off (line hidden) -> EnableRoute() (the fourth rescue) -> on -> the player enters
// the volume -> off. Main thread only.
#pragma once

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/reflection.h"
#include "engine/math/vector3.h"
#include "engine/nav/nav_mesh_path.h"

#include <vector>

namespace engine {
class LineRenderer;
class Transform;
}  // namespace engine

class PathFinding : public engine::Behaviour {
 public:
  // Corners are drawn this far above the mesh, so the line is not lost in the floor.
  static constexpr float kLineHeight = 0.2f;

  engine::Ref<engine::Transform> player;       // start of the route
  engine::Ref<engine::Transform> destination;  // end of the route
  engine::Ref<engine::LineRenderer> lineRenderer;
  engine::NavMeshPath navPath;  // reused by every query
  bool routeEnabled = false;

  void start() override;
  void update() override;
  void onTriggerEnter(engine::Collider& other) override;

  void EnableRoute();
  void DisableRoute();
  // One path query and redraw.
  void UpdateRoute();
  // Lays the line along `pathPoints`, each raised by kLineHeight.
  void DrawRoute(const std::vector<engine::Vector3>& pathPoints);

  static constexpr const char* kTypeName = "PathFinding";
  static void reflect(engine::TypeBuilder<PathFinding>& t);
};
