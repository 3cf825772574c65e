/*
 * Draws the route by passing each path query through navPath into the line renderer. routeEnabled
 * gates the work done per frame, and EnableRoute and DisableRoute change it together with the
 * line's visibility so that the two agree. lineRenderer has to be assigned before start() runs.
 */
#include "game/mission/path_finding.h"

#include "engine/core/transform.h"
#include "engine/nav/nav_mesh.h"
#include "engine/physics/collider.h"
#include "engine/render/line_renderer.h"

void PathFinding::start() {
  navPath = engine::NavMeshPath();
  lineRenderer->setEnabled(false);
}

void PathFinding::update() {
  if (routeEnabled) UpdateRoute();
}

void PathFinding::onTriggerEnter(engine::Collider& other) {
  if (other.compareTag("Player")) DisableRoute();
}

void PathFinding::EnableRoute() {
  routeEnabled = true;
  lineRenderer->setEnabled(true);
  // Queries at once, so the line need not wait for the next update() to get its points.
  UpdateRoute();
}

void PathFinding::DisableRoute() {
  routeEnabled = false;
  lineRenderer->setEnabled(false);
}

void PathFinding::UpdateRoute() {
  // With either end unset, the line keeps the points it had.
  if (!player || !destination) return;
  if (engine::NavMesh::calculatePath(player->position(), destination->position(), engine::NavMesh::AllAreas,
                                     navPath))
    DrawRoute(navPath.corners());
}

void PathFinding::DrawRoute(const std::vector<engine::Vector3>& pathPoints) {
  std::vector<engine::Vector3> points;
  points.reserve(pathPoints.size());
  // Raises copies, so navPath's own corners stay unchanged: a corner at y 1.0 is drawn at 1.2.
  for (const engine::Vector3& corner : pathPoints)
    points.push_back(corner + engine::Vector3(0.0f, kLineHeight, 0.0f));
  lineRenderer->setPositions(std::move(points));
}

void PathFinding::reflect(engine::TypeBuilder<PathFinding>& t) {
  t.field("player", &PathFinding::player)
      .field("destination", &PathFinding::destination)
      .field("lineRenderer", &PathFinding::lineRenderer)
      .field("routeEnabled", &PathFinding::routeEnabled);
  t.op("EnableRoute", &PathFinding::EnableRoute).op("DisableRoute", &PathFinding::DisableRoute);
}
