/*
 * Wraps a Detour mesh and its query object: create loads a tile, and the two queries snap points
 * to polygons and search from there. Input is checked before Detour sees it, and any failure comes
 * back as null, false or nullopt. The queries share one node pool, and calculatePath also reuses
 * the scratch buffers polys_ and straight_, so one instance must not be queried from two threads
 * at once.
 */
#include "engine/nav/nav_mesh_data.h"

#include "engine/core/log.h"

#include <DetourAlloc.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

#include <cmath>
#include <cstring>

namespace engine {

// calculatePath casts the polys_ buffer to dtPolyRef; with 64-bit references Detour would write
// past its end.
static_assert(sizeof(dtPolyRef) == sizeof(uint32_t), "scratch buffers hold 32-bit polygon refs");

namespace {
constexpr int kQueryNodes = 8192;    // A* node pool; enough for every corridor of a big labyrinth
constexpr int kMaxPathPolys = 2048;  // polygons in one corridor
constexpr int kMaxCorners = 512;
constexpr float kEndpointExtents[3] = {2.0f, 4.0f, 2.0f};  // half sizes of the endpoint search box

bool finite(const Vector3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

dtQueryFilter filterFor(int areaMask) {
  dtQueryFilter filter;
  // Detour flags have 16 bits, so only areas 0 to 15 can be selected: AllAreas (-1) becomes
  // 0xffff, and a mask of 1 admits area 0 alone.
  filter.setIncludeFlags(static_cast<unsigned short>(areaMask & 0xffff));
  filter.setExcludeFlags(0);
  return filter;
}
}  // namespace

std::unique_ptr<NavMeshData> NavMeshData::create(const std::vector<uint8_t>& data) {
  if (data.size() < sizeof(dtMeshHeader)) {
    Log::error("Navmesh data of {} bytes is too short to be a navmesh", data.size());
    return nullptr;
  }
  std::unique_ptr<NavMeshData> out(new NavMeshData());
  // From here on, out owns both objects, so each early return frees them through the destructor.
  out->mesh_ = dtAllocNavMesh();
  out->query_ = dtAllocNavMeshQuery();
  auto* copy = static_cast<unsigned char*>(dtAlloc(data.size(), DT_ALLOC_PERM));
  if (!out->mesh_ || !out->query_ || !copy) {
    dtFree(copy);
    Log::error("Out of memory loading a navmesh");
    return nullptr;
  }
  std::memcpy(copy, data.data(), data.size());
  // The mesh takes the copy and frees it with itself.
  if (dtStatusFailed(out->mesh_->init(copy, static_cast<int>(data.size()), DT_TILE_FREE_DATA))) {
    // A failed init has not taken over the copy, so it is still freed here.
    dtFree(copy);
    Log::error("Navmesh data is not valid (wrong format or version)");
    return nullptr;
  }
  if (dtStatusFailed(out->query_->init(out->mesh_, kQueryNodes))) {
    Log::error("Out of memory for the navmesh queries");
    return nullptr;
  }
  // Sized once, so that path searches need not allocate these buffers again.
  out->polys_.resize(kMaxPathPolys);
  out->straight_.resize(kMaxCorners * 3);
  return out;
}

NavMeshData::~NavMeshData() {
  // The query points into the mesh, so it goes first. Either may be null after a failed create,
  // which Detour accepts.
  dtFreeNavMeshQuery(query_);
  dtFreeNavMesh(mesh_);
}

int NavMeshData::polygonCount() const {
  // The const pointer selects the public overload of getTile; the other one is private. Tile slots
  // not in use have no header.
  const dtNavMesh* m = mesh_;
  int total = 0;
  for (int i = 0; i < m->getMaxTiles(); ++i)
    if (const dtMeshTile* t = m->getTile(i); t && t->header) total += t->header->polyCount;
  return total;
}

// Snaps both ends to the mesh, finds a corridor of polygons between them and pulls it taut into
// corners. The path is written only after all three have succeeded.
bool NavMeshData::calculatePath(const Vector3& from, const Vector3& to, int areaMask, NavMeshPath& path) {
  // Detour turns coordinates into integers: a NaN or an infinity must never reach it.
  if ((areaMask & 0xffff) == 0 || !finite(from) || !finite(to)) return false;
  dtQueryFilter filter = filterFor(areaMask);
  const float start[3] = {from.x, from.y, from.z};
  const float end[3] = {to.x, to.y, to.z};
  dtPolyRef startRef = 0, endRef = 0;
  float startPt[3], endPt[3];
  // Finding nothing in the search box is still a success for Detour, with a reference of 0, so
  // both are tested.
  if (dtStatusFailed(query_->findNearestPoly(start, kEndpointExtents, &filter, &startRef, startPt)) ||
      !startRef)
    return false;
  if (dtStatusFailed(query_->findNearestPoly(end, kEndpointExtents, &filter, &endRef, endPt)) || !endRef)
    return false;
  auto* polys = reinterpret_cast<dtPolyRef*>(polys_.data());
  int npolys = 0;
  // Running out of nodes, or needing more than kMaxPathPolys polygons, also gives a corridor that
  // stops short, and so counts as no path.
  dtStatus s = query_->findPath(startRef, endRef, startPt, endPt, &filter, polys, &npolys, kMaxPathPolys);
  // A partial corridor ends somewhere else than the goal: for the caller there is no path.
  if (dtStatusFailed(s) || npolys == 0 || polys[npolys - 1] != endRef) return false;
  int ncorners = 0;
  s = query_->findStraightPath(startPt, endPt, polys, npolys, straight_.data(), nullptr, nullptr, &ncorners,
                               kMaxCorners, 0);
  if (dtStatusFailed(s) || ncorners == 0) return false;
  path.corners_.resize(static_cast<size_t>(ncorners));
  for (int i = 0; i < ncorners; ++i)
    path.corners_[static_cast<size_t>(i)] = {straight_[i * 3], straight_[i * 3 + 1], straight_[i * 3 + 2]};
  path.status_ = NavMeshPathStatus::Complete;
  return true;
}

std::optional<NavMeshHit> NavMeshData::samplePosition(const Vector3& point, float maxDistance, int areaMask) {
  // The form !(x > 0) rejects NaN along with zero and negative distances.
  if (!(maxDistance > 0.0f) || !std::isfinite(maxDistance) || (areaMask & 0xffff) == 0 || !finite(point))
    return std::nullopt;
  dtQueryFilter filter = filterFor(areaMask);
  const float p[3] = {point.x, point.y, point.z};
  const float extents[3] = {maxDistance, maxDistance, maxDistance};
  dtPolyRef ref = 0;
  float nearest[3];
  if (dtStatusFailed(query_->findNearestPoly(p, extents, &filter, &ref, nearest)) || !ref)
    return std::nullopt;
  NavMeshHit hit;
  hit.position = {nearest[0], nearest[1], nearest[2]};
  hit.distance = Vector3::distance(point, hit.position);
  // The search covers a box, whose corners lie beyond maxDistance: with a limit of 2, a point 1.5
  // away on both x and z is in the box but about 2.12 away.
  if (hit.distance > maxDistance) return std::nullopt;
  const dtMeshTile* tile = nullptr;
  const dtPoly* poly = nullptr;
  // The hit reports its area as a mask bit, so area 0 gives 1.
  if (dtStatusSucceed(mesh_->getTileAndPolyByRef(ref, &tile, &poly))) hit.mask = 1 << poly->getArea();
  return hit;
}

}  // namespace engine
