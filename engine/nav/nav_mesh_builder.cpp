/*
 * Turns triangles and solid boxes into one tile of Detour data, and computes the key under which
 * that tile can be cached. bakeNavMesh is a straight pipeline: check the input, convert metres to
 * voxels, rasterise, filter, erode, split into regions, trace contours, build polygons and pack.
 * Each stage reads what the one before produced, so their order is fixed, and the first that fails
 * returns an error with empty data. navBakeKey has to hash everything that pipeline reads, or a
 * stale mesh would be reused.
 */
#include "engine/nav/nav_mesh_builder.h"

#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <Recast.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>

namespace engine {

namespace {

// Bumped whenever the bake itself changes, so that old cache files are not reused.
constexpr uint32_t kBakeFormat = 1;
// A grid larger than this (about 1.6 km² at 0.2 m) is refused rather than eating the memory.
constexpr long long kMaxGridCells = 40'000'000;

// A running hash that depends on order: each byte is mixed in by xor and then a multiplication, so
// the same values fed in another order give another key.
struct Fnv1a {
  uint64_t h = 1469598103934665603ull;
  void bytes(const void* p, size_t n) {
    const auto* b = static_cast<const unsigned char*>(p);
    for (size_t i = 0; i < n; ++i) h = (h ^ b[i]) * 1099511628211ull;
  }
  template <class T>
  void value(const T& v) {
    // Hashes the value as it lies in memory, so T should have no padding bytes, whose content is
    // not defined. Byte order and the width of size_t also enter the key.
    bytes(&v, sizeof(v));
  }
};

// Free is a template argument rather than a stored pointer, so the handles carry no extra state.
// They release the Recast objects on every early return of the bake.
template <class T, void (*Free)(T*)>
struct RcDeleter {
  void operator()(T* p) const { Free(p); }
};
using HeightfieldPtr = std::unique_ptr<rcHeightfield, RcDeleter<rcHeightfield, rcFreeHeightField>>;
using CompactPtr =
    std::unique_ptr<rcCompactHeightfield, RcDeleter<rcCompactHeightfield, rcFreeCompactHeightfield>>;
using ContoursPtr = std::unique_ptr<rcContourSet, RcDeleter<rcContourSet, rcFreeContourSet>>;
using PolyMeshPtr = std::unique_ptr<rcPolyMesh, RcDeleter<rcPolyMesh, rcFreePolyMesh>>;
using DetailPtr = std::unique_ptr<rcPolyMeshDetail, RcDeleter<rcPolyMeshDetail, rcFreePolyMeshDetail>>;

// Recast voxelises surfaces: a closed box leaves hollow columns inside, with a floor (its
// bottom face) and headroom up to its top — an island of navmesh inside every wall block. Each
// solid box fills the columns it covers from its bottom to its top, as unwalkable voxels.
void fillSolid(rcContext& ctx, rcHeightfield& hf, const float* c, int flagMergeThr) {
  // The box is corner0 + a*e1 + b*e2 + g*e4 with a, b, g in [0, 1].
  const float* o = c;
  // The bits of a corner's number choose the edges: corner 1 is one step along e1, corner 2 along
  // e2, corner 4 along e4, and corner 7 is all three. Boxes may be rotated or skewed, but the
  // corners must come in this order.
  float e[3][3];
  for (int k = 0; k < 3; ++k) {
    e[0][k] = c[1 * 3 + k] - o[k];
    e[1][k] = c[2 * 3 + k] - o[k];
    e[2][k] = c[4 * 3 + k] - o[k];
  }
  // Inverse of the matrix whose columns are e1, e2, e4.
  float m[3][3] = {{e[0][0], e[1][0], e[2][0]}, {e[0][1], e[1][1], e[2][1]}, {e[0][2], e[1][2], e[2][2]}};
  // The determinant is the box's signed volume, and the inverse below divides by it.
  float det = m[0][0] * (m[1][1] * m[2][2] - m[1][2] * m[2][1]) -
              m[0][1] * (m[1][0] * m[2][2] - m[1][2] * m[2][0]) +
              m[0][2] * (m[1][0] * m[2][1] - m[1][1] * m[2][0]);
  if (std::fabs(det) < 1e-9f) return;  // a flat box has no inside
  float inv[3][3];
  inv[0][0] = (m[1][1] * m[2][2] - m[1][2] * m[2][1]) / det;
  inv[0][1] = (m[0][2] * m[2][1] - m[0][1] * m[2][2]) / det;
  inv[0][2] = (m[0][1] * m[1][2] - m[0][2] * m[1][1]) / det;
  inv[1][0] = (m[1][2] * m[2][0] - m[1][0] * m[2][2]) / det;
  inv[1][1] = (m[0][0] * m[2][2] - m[0][2] * m[2][0]) / det;
  inv[1][2] = (m[0][2] * m[1][0] - m[0][0] * m[1][2]) / det;
  inv[2][0] = (m[1][0] * m[2][1] - m[1][1] * m[2][0]) / det;
  inv[2][1] = (m[0][1] * m[2][0] - m[0][0] * m[2][1]) / det;
  inv[2][2] = (m[0][0] * m[1][1] - m[0][1] * m[1][0]) / det;

  // The axis-aligned bounds of all eight corners limit which columns are tested; a rotated box
  // covers only some of them.
  float lo[3] = {c[0], c[1], c[2]}, hi[3] = {c[0], c[1], c[2]};
  for (int i = 1; i < 8; ++i)
    for (int k = 0; k < 3; ++k) {
      lo[k] = std::min(lo[k], c[i * 3 + k]);
      hi[k] = std::max(hi[k], c[i * 3 + k]);
    }
  const float ics = 1.0f / hf.cs, ich = 1.0f / hf.ch;
  // Clamped to the grid, so a box reaching past its edge is cut off there. With bmin 0 and cells
  // of 0.25 m, a box from 0.6 to 1.1 m covers columns 2 to 4.
  int x0 = std::max(0, static_cast<int>(std::floor((lo[0] - hf.bmin[0]) * ics)));
  int x1 = std::min(hf.width - 1, static_cast<int>(std::floor((hi[0] - hf.bmin[0]) * ics)));
  int z0 = std::max(0, static_cast<int>(std::floor((lo[2] - hf.bmin[2]) * ics)));
  int z1 = std::min(hf.height - 1, static_cast<int>(std::floor((hi[2] - hf.bmin[2]) * ics)));
  for (int z = z0; z <= z1; ++z)
    for (int x = x0; x <= x1; ++x) {
      // The vertical line through the column centre, in box coordinates: u(t) = q + t * d.
      float p[3] = {hf.bmin[0] + (x + 0.5f) * hf.cs - o[0], -o[1], hf.bmin[2] + (z + 0.5f) * hf.cs - o[2]};
      // p is taken at world height 0, so t is a world height. Each pair of opposite faces narrows
      // the range from tmin to tmax, and what remains is the part of the line inside the box. For
      // an upright box 2 m high standing at y = 1, the vertical axis has q = -0.5 and d = 0.5,
      // which gives t from 1 to 3.
      float tmin = -1e30f, tmax = 1e30f;
      bool inside = true;
      for (int k = 0; k < 3 && inside; ++k) {
        float q = inv[k][0] * p[0] + inv[k][1] * p[1] + inv[k][2] * p[2];
        float d = inv[k][1];
        // The line runs parallel to this pair of faces and never crosses them, so it is between
        // them for all t or for none, and dividing by d would be meaningless.
        if (std::fabs(d) < 1e-9f) {
          inside = q >= 0.0f && q <= 1.0f;
          continue;
        }
        float t0 = -q / d, t1 = (1.0f - q) / d;
        // A negative d enters by the far face, so the two crossings come out in reverse.
        if (t0 > t1) std::swap(t0, t1);
        tmin = std::max(tmin, t0);
        tmax = std::min(tmax, t1);
        inside = tmin <= tmax;
      }
      if (!inside) continue;
      float y0 = (tmin - hf.bmin[1]) * ich, y1 = (tmax - hf.bmin[1]) * ich;
      // The box ends below the bottom of the grid in this column.
      if (y1 < 0.0f) continue;
      // Bottom and top round outwards, so 2.3 to 5.1 voxels fill 2 to 6, within the height a span
      // can store.
      int smin = std::clamp(static_cast<int>(std::floor(y0)), 0, RC_SPAN_MAX_HEIGHT);
      int smax = std::clamp(static_cast<int>(std::ceil(y1)), smin + 1, RC_SPAN_MAX_HEIGHT);
      rcAddSpan(&ctx, hf, x, z, static_cast<unsigned short>(smin), static_cast<unsigned short>(smax),
                RC_NULL_AREA, flagMergeThr);
    }
}

NavBakeResult failed(std::string why) {
  NavBakeResult r;
  r.error = std::move(why);
  return r;
}

}  // namespace

uint64_t navBakeKey(const NavGeometry& geometry, const NavBuildSettings& s) {
  Fnv1a f;
  // Both versions go in first: a new bake format or another Detour tile version changes every key.
  f.value(kBakeFormat);
  f.value(static_cast<uint32_t>(DT_NAVMESH_VERSION));
  // These are the settings bakeNavMesh reads; one that it starts to read must be added here as
  // well.
  for (float v : {s.agentRadius, s.agentHeight, s.agentMaxClimb, s.agentMaxSlope, s.cellSize, s.cellHeight,
                  s.regionMinSize, s.regionMergeSize, s.edgeMaxLength, s.edgeMaxError, s.detailSampleDistance,
                  s.detailSampleMaxError})
    f.value(v);
  // Each length is hashed before its contents, so moving numbers from the end of one array to the
  // start of the next cannot give the same input.
  f.value(geometry.vertices.size());
  f.bytes(geometry.vertices.data(), geometry.vertices.size() * sizeof(float));
  f.value(geometry.indices.size());
  f.bytes(geometry.indices.data(), geometry.indices.size() * sizeof(int));
  f.value(geometry.solids.size());
  f.bytes(geometry.solids.data(), geometry.solids.size() * sizeof(float));
  return f.h;
}

NavBakeResult bakeNavMesh(const NavGeometry& geometry, const NavBuildSettings& s) {
  const int nverts = geometry.vertexCount();
  const int ntris = geometry.triangleCount();
  if (ntris == 0) return failed("the scene has no static colliders to bake");
  // The form !(x > 0) also catches NaN, which would pass a test for x <= 0.
  if (!(s.cellSize > 0.0f) || !(s.cellHeight > 0.0f) || !(s.agentHeight > 0.0f) || s.agentRadius < 0.0f)
    return failed("the bake settings need a positive cell size, cell height and agent height");
  // Checked once here because the loop over triangles below and Recast itself index the vertices
  // directly.
  for (int i : geometry.indices)
    if (i < 0 || i >= nverts) return failed("the geometry has a triangle index past its vertices");

  rcContext ctx(false);
  rcConfig cfg{};
  cfg.cs = s.cellSize;
  cfg.ch = s.cellHeight;
  cfg.walkableSlopeAngle = s.agentMaxSlope;
  // Height and radius round up and climb rounds down, so the voxels are never more lenient than
  // the settings. With 0.25 m cells, a height of 1.8 m becomes 8, a climb of 0.4 m becomes 1 and a
  // radius of 0.4 m becomes 2.
  cfg.walkableHeight = static_cast<int>(std::ceil(s.agentHeight / cfg.ch));
  cfg.walkableClimb = static_cast<int>(std::floor(s.agentMaxClimb / cfg.ch));
  cfg.walkableRadius = static_cast<int>(std::ceil(s.agentRadius / cfg.cs));
  cfg.maxEdgeLen = static_cast<int>(s.edgeMaxLength / cfg.cs);
  cfg.maxSimplificationError = s.edgeMaxError;
  // The region settings are side lengths in cells and Recast wants areas, so 8 becomes 64 cells.
  cfg.minRegionArea = static_cast<int>(s.regionMinSize * s.regionMinSize);
  cfg.mergeRegionArea = static_cast<int>(s.regionMergeSize * s.regionMergeSize);
  cfg.maxVertsPerPoly = 6;
  // The setting counts in cells; below 0.9 the detail mesh takes no extra height samples inside
  // polygons.
  cfg.detailSampleDist = s.detailSampleDistance < 0.9f ? 0.0f : cfg.cs * s.detailSampleDistance;
  cfg.detailSampleMaxError = cfg.ch * s.detailSampleMaxError;
  const float* verts = geometry.vertices.data();
  const int* tris = geometry.indices.data();
  // The bounds come from the triangle vertices alone; solids do not enlarge the grid.
  rcCalcBounds(verts, nverts, cfg.bmin, cfg.bmax);
  rcCalcGridSize(cfg.bmin, cfg.bmax, cfg.cs, &cfg.width, &cfg.height);
  // Multiplied as long long because 60000 by 60000 cells would already overflow an int.
  if (static_cast<long long>(cfg.width) * cfg.height > kMaxGridCells || cfg.width <= 0 || cfg.height <= 0)
    return failed("the level is too large to bake at this cell size");

  HeightfieldPtr solid(rcAllocHeightfield());
  if (!solid || !rcCreateHeightfield(&ctx, *solid, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch))
    return failed("out of memory for the voxel grid");

  // Colliders are two-sided (rays hit both faces), and meshes from the level builder may wind
  // either way: a triangle is floor when it is flat enough, whichever way it faces.
  std::vector<unsigned char> areas(static_cast<size_t>(ntris), RC_NULL_AREA);
  const float minNormalY = std::cos(cfg.walkableSlopeAngle * 3.14159265f / 180.0f);
  for (int t = 0; t < ntris; ++t) {
    const float* a = &verts[tris[t * 3] * 3];
    const float* b = &verts[tris[t * 3 + 1] * 3];
    const float* c = &verts[tris[t * 3 + 2] * 3];
    float e0[3] = {b[0] - a[0], b[1] - a[1], b[2] - a[2]};
    float e1[3] = {c[0] - a[0], c[1] - a[1], c[2] - a[2]};
    float n[3] = {e0[1] * e1[2] - e0[2] * e1[1], e0[2] * e1[0] - e0[0] * e1[2],
                  e0[0] * e1[1] - e0[1] * e1[0]};
    float len = std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
    // A limit of 45 degrees asks for a normal with |y| above about 0.707. Steeper triangles are
    // still rasterised, as obstacles, and a triangle without area keeps RC_NULL_AREA because its
    // normal has no direction.
    if (len > 0.0f && std::fabs(n[1]) / len > minNormalY) areas[static_cast<size_t>(t)] = RC_WALKABLE_AREA;
  }
  if (!rcRasterizeTriangles(&ctx, verts, nverts, tris, areas.data(), ntris, *solid, cfg.walkableClimb))
    return failed("rasterising the geometry failed");
  // Solids go in after the triangles. Where spans merge, the later one's area stands unless both
  // tops lie within walkableClimb, when the higher area value wins: a box keeps its walkable top,
  // while a floor buried deep inside it is lost.
  for (int i = 0; i < geometry.solidCount(); ++i)
    fillSolid(ctx, *solid, &geometry.solids[static_cast<size_t>(i) * 24], cfg.walkableClimb);

  // This filter can make spans walkable again, such as a kerb low enough to step on, while the
  // next two only take walkability away, at ledges and under low ceilings. Run last, it could
  // bring back what they removed.
  rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *solid);
  rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid);
  rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *solid);

  CompactPtr chf(rcAllocCompactHeightfield());
  if (!chf || !rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid, *chf))
    return failed("building the compact heightfield failed");
  // The compact form holds all that the later stages need, so the large voxel grid is freed before
  // they allocate.
  solid.reset();
  // Walls are widened by the agent's radius, which lets path queries treat the agent as a point.
  if (!rcErodeWalkableArea(&ctx, cfg.walkableRadius, *chf)) return failed("eroding the walkable area failed");
  // Watershed regions: the slowest partitioning but the cleanest polygons in corridors and rooms.
  if (!rcBuildDistanceField(&ctx, *chf)) return failed("building the distance field failed");
  // The border is 0 because the whole level is one tile with no neighbours to join.
  if (!rcBuildRegions(&ctx, *chf, 0, cfg.minRegionArea, cfg.mergeRegionArea))
    return failed("building regions failed");

  ContoursPtr cset(rcAllocContourSet());
  if (!cset || !rcBuildContours(&ctx, *chf, cfg.maxSimplificationError, cfg.maxEdgeLen, *cset))
    return failed("tracing contours failed");
  if (cset->nconts == 0) return failed("no walkable floor was found in the static geometry");

  PolyMeshPtr pmesh(rcAllocPolyMesh());
  if (!pmesh || !rcBuildPolyMesh(&ctx, *cset, cfg.maxVertsPerPoly, *pmesh))
    return failed("building polygons failed");
  DetailPtr dmesh(rcAllocPolyMeshDetail());
  if (!dmesh ||
      !rcBuildPolyMeshDetail(&ctx, *pmesh, *chf, cfg.detailSampleDist, cfg.detailSampleMaxError, *dmesh))
    return failed("building the detail mesh failed");
  // Polygons hold vertex numbers in 16 bits. Detour would refuse this too, but without a reason to
  // report.
  if (pmesh->nverts >= 0xffff) return failed("the level has too many navmesh vertices for one tile");

  // One area ("Walkable", area 0) for now; a polygon's flags hold the bit of its area so that
  // area masks filter queries directly.
  for (int i = 0; i < pmesh->npolys; ++i) {
    // Replaces Recast's own area value. The flag must not be 0, since a query filter passes only
    // polygons that share a bit with its mask.
    pmesh->areas[i] = 0;
    pmesh->flags[i] = 1;
  }

  // The parameters borrow the arrays of pmesh and dmesh, so both must live until the packing call
  // is done.
  dtNavMeshCreateParams params{};
  params.verts = pmesh->verts;
  params.vertCount = pmesh->nverts;
  params.polys = pmesh->polys;
  params.polyAreas = pmesh->areas;
  params.polyFlags = pmesh->flags;
  params.polyCount = pmesh->npolys;
  params.nvp = pmesh->nvp;
  params.detailMeshes = dmesh->meshes;
  params.detailVerts = dmesh->verts;
  params.detailVertsCount = dmesh->nverts;
  params.detailTris = dmesh->tris;
  params.detailTriCount = dmesh->ntris;
  // These three are in metres, unlike the voxel counts in cfg.
  params.walkableHeight = s.agentHeight;
  params.walkableRadius = s.agentRadius;
  params.walkableClimb = s.agentMaxClimb;
  rcVcopy(params.bmin, pmesh->bmin);
  rcVcopy(params.bmax, pmesh->bmax);
  params.cs = cfg.cs;
  params.ch = cfg.ch;
  params.buildBvTree = true;

  unsigned char* data = nullptr;
  int size = 0;
  if (!dtCreateNavMeshData(&params, &data, &size)) return failed("packing the navmesh data failed");
  NavBakeResult r;
  // Detour allocated the buffer, so it is copied out and given back with dtFree.
  r.data.assign(data, data + size);
  r.polygons = pmesh->npolys;
  dtFree(data);
  return r;
}

}  // namespace engine
