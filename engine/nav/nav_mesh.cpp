/*
 * The static queries hold no state: one helper looks up the current engine's mesh afresh for each
 * call, and the query is forwarded to it. A null mesh becomes false or nullopt here, so callers
 * need no check of their own.
 */
#include "engine/nav/nav_mesh.h"

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/warn_once.h"
#include "engine/nav/nav_mesh_system.h"

namespace engine {

namespace {
// One error per engine, not one per frame, when game code asks with no navigation installed.

NavMeshData* currentMesh() {
  Engine* engine = Engine::current();
  NavMeshSystem* nav = NavMeshSystem::of(engine);
  if (!nav) {
    if (engine && warnOnce("nav.noSystem")) {
      Log::error("NavMesh query without navigation: call installNav() on the engine first");
    }
    return nullptr;
  }
  // May be null without any log message, since waiting for a mesh is an ordinary state.
  return nav->mesh();
}
}  // namespace

bool NavMesh::calculatePath(const Vector3& from, const Vector3& to, int areaMask, NavMeshPath& path) {
  NavMeshData* mesh = currentMesh();
  return mesh && mesh->calculatePath(from, to, areaMask, path);
}

std::optional<NavMeshHit> NavMesh::samplePosition(const Vector3& point, float maxDistance, int areaMask) {
  NavMeshData* mesh = currentMesh();
  if (!mesh) return std::nullopt;
  return mesh->samplePosition(point, maxDistance, areaMask);
}

bool NavMesh::isReady() { return currentMesh() != nullptr; }

}  // namespace engine
