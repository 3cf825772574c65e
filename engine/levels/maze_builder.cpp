/*
 * Turns a grid of characters into scene objects in two passes over the rows. The first pass
 * collects wall, floor and ceiling faces into one mesh per chunk and surface, and each mesh then
 * becomes an object with a renderer, an optional collider and, except for ceilings, navigation
 * triangles. The second pass makes the marked cells' objects: props, lamps or empty markers.
 * Meshes and child objects are placed relative to the root, while navigation triangles and marker
 * positions are in world space, so the origin is added to those separately. Objects stay under
 * construction until the end, so components are filled in before they wake.
 */
#include "engine/levels/maze_builder.h"

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/levels/maze_level.h"
#include "engine/levels/nav_geometry_source.h"
#include "engine/physics/mesh_collider.h"
#include "engine/render/light.h"
#include "engine/render/material.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/primitives.h"

#include <algorithm>
#include <map>
#include <memory>
#include <tuple>

namespace engine {

namespace {

// A small stable hash of a cell, so props get the same jitter on every build.
uint32_t cellHash(int c, int r, uint32_t salt) {
  // Unsigned arithmetic is needed here: the products overflow and wrap in a defined way, which
  // keeps the result equal from build to build.
  uint32_t h = static_cast<uint32_t>(c) * 73856093u ^ static_cast<uint32_t>(r) * 19349663u ^ salt * 83492791u;
  h ^= h >> 13;
  h *= 0x5bd1e995u;
  h ^= h >> 15;
  return h;
}
// Scales the low 16 bits to 0..1, both ends included. Each use passes its own salt, so a cell's
// offset, turn and size don't follow one another; reusing a salt would tie two of them together.
float cellRandom(int c, int r, uint32_t salt) { return (cellHash(c, r, salt) & 0xffff) / 65535.0f; }

std::vector<Vector3> positionsOf(const Mesh& m) {
  std::vector<Vector3> out;
  out.reserve(m.vertices().size());
  for (const Vertex& v : m.vertices()) out.push_back(v.position);
  return out;
}

}  // namespace

// Checks the description before creating anything, so a rejected one leaves the scene untouched
// and returns a null root.
MazeBuildResult buildMaze(Engine& engine, Scene& scene, const MazeDesc& desc) {
  MazeBuildResult result;
  if (desc.rows.empty()) {
    Log::error("Maze '{}' has no rows; nothing was built", desc.name);
    return result;
  }
  // Rows may differ in length, so the limit is tested against the longest one.
  size_t widest = 0;
  for (const auto& row : desc.rows) widest = std::max(widest, row.size());
  if (desc.rows.size() > kMaxMazeCells || widest > kMaxMazeCells) {
    Log::error("Maze '{}' is {} x {} cells; a level may be at most {} x {}; nothing was built", desc.name,
               widest, desc.rows.size(), kMaxMazeCells, kMaxMazeCells);
    return result;
  }
  // Written as a negated comparison so that NaN is refused as well as zero and negative sizes.
  if (!(desc.cellSize > 0.0f) || !(desc.wallHeight > 0.0f)) {
    Log::error("Maze '{}': cellSize ({}) and wallHeight ({}) must be positive; nothing was built", desc.name,
               desc.cellSize, desc.wallHeight);
    return result;
  }
  const float cs = desc.cellSize, h = desc.wallHeight;
  const int rowCount = static_cast<int>(desc.rows.size());
  // At least 1, because cell indices are divided by it below.
  const int chunk = std::max(1, desc.chunkCells);
  const MazeLegend& legend = desc.legend;
  // Outside the rows is nothing, whatever the legend calls nothing.
  auto inside = [&](int c, int r) {
    // The column limit comes from the row itself: a short row simply ends, and the cells past its
    // end count as nothing.
    return r >= 0 && r < rowCount && c >= 0 && c < static_cast<int>(desc.rows[static_cast<size_t>(r)].size());
  };
  // Has no bounds check; call it only for cells that exist. Neighbour lookups go through cellAt,
  // which checks first.
  auto charAt = [&](int c, int r) { return desc.rows[static_cast<size_t>(r)][static_cast<size_t>(c)]; };
  auto cellAt = [&](int c, int r) { return inside(c, r) ? legend.cellOf(charAt(c, r)) : MazeCell::Void; };
  // Surfaces, in the order their chunks are made: the legend's walls, the floor, the ceiling.
  const int wallKinds = static_cast<int>(legend.walls.size());
  // With two wall kinds, surfaces 0 and 1 are walls, 2 is the floor and 3 the ceiling. Wall
  // numbers equal the indices wallIndex returns.
  const int floorSurface = wallKinds, ceilingSurface = wallKinds + 1;
  auto surfaceOf = [&](int s) -> const MazeSurface& {
    if (s < wallKinds) return legend.walls[static_cast<size_t>(s)].surface;
    return s == floorSurface ? legend.floor : legend.ceiling;
  };
  // Centre of a cell relative to the maze origin (the root object's position).
  auto centre = [&](int c, int r) { return Vector3{(c + 0.5f) * cs, 0.0f, (rowCount - r - 0.5f) * cs}; };

  GameObject* root = engine.createUnderConstruction(desc.name, &scene, false);
  root->transform().setPosition(desc.origin);
  result.root = root;
  auto* level = root->addComponent<MazeLevel>();
  level->rows = desc.rows;
  level->cellSize = cs;
  level->wallHeight = h;
  level->origin = desc.origin;
  level->wallSymbols = legend.wallSymbols();
  level->voidSymbols = legend.voidSymbols;
  level->floorSymbols = legend.floorSymbols;
  auto* nav = root->addComponent<NavGeometrySource>();

  using ChunkKey = std::tuple<int, int, int>;
  // Ordered by chunk column, chunk row, then surface, so objects are created in the same order on
  // every build. With chunks of 4, cell (5, 2) falls in chunk (1, 0).
  std::map<ChunkKey, std::shared_ptr<Mesh>> chunks;
  auto meshFor = [&](int c, int r, int s) -> Mesh& {
    // Looking up a new key inserts a null pointer, which the next line replaces. Chunks without
    // geometry for a surface therefore never get an object.
    auto& m = chunks[{c / chunk, r / chunk, s}];
    if (!m) m = std::make_shared<Mesh>();
    return *m;
  };

  struct Dir {
    int dc, dr;
    Vector3 normal;
  };
  // Rows count southwards while Z grows northwards, so the row above (dr = -1) pairs with the
  // forward normal. A mismatch would put faces on the wrong side of the cell.
  const Dir dirs[4] = {{1, 0, Vector3::right()},
                       {-1, 0, Vector3::left()},
                       {0, -1, Vector3::forward()},
                       {0, 1, Vector3::back()}};
  for (int r = 0; r < rowCount; ++r) {
    int cols = static_cast<int>(desc.rows[static_cast<size_t>(r)].size());
    for (int c = 0; c < cols; ++c) {
      MazeCell cell = cellAt(c, r);
      Vector3 ctr = centre(c, r);
      if (cell == MazeCell::Wall) {
        Mesh& m = meshFor(c, r, legend.wallIndex(charAt(c, r)));
        for (const Dir& d : dirs) {
          // Cells beyond the map read as Void, so the outer side of the border walls gets no
          // faces.
          if (cellAt(c + d.dc, r + d.dr) != MazeCell::Floor) continue;
          Primitives::addFace(m, ctr + d.normal * (0.5f * cs) + Vector3{0, 0.5f * h, 0}, d.normal,
                              Vector3::up(), 0.5f * cs, 0.5f * h, {1.0f, h / cs});
          // Counts side faces only; the tops are left out.
          ++result.wallFaces;
        }
        // Wall tops: hidden under a ceiling, but they are what a map camera from above sees.
        Primitives::addFace(m, ctr + Vector3{0, h, 0}, Vector3::up(), Vector3::forward(), 0.5f * cs,
                            0.5f * cs);
      } else if (cell == MazeCell::Floor) {
        ++result.floorCells;
        Primitives::addFace(meshFor(c, r, floorSurface), ctr, Vector3::up(), Vector3::forward(), 0.5f * cs,
                            0.5f * cs);
        if (desc.ceiling)
          Primitives::addFace(meshFor(c, r, ceilingSurface), ctr + Vector3{0, h, 0}, Vector3::down(),
                              Vector3::forward(), 0.5f * cs, 0.5f * cs);
      }
    }
  }

  auto materialOf = [](const MazeSurface& s) {
    return s.material.empty() ? Material::defaultLit() : Material::load(s.material);
  };
  bool anyCollider = false;
  auto addCollider = [&](GameObject& go, const std::vector<Vector3>& verts,
                         const std::vector<uint32_t>& idx) {
    // The object is still under construction: the collider has its triangles before it enables.
    go.addComponent<MeshCollider>()->setTriangles(verts, idx);
    anyCollider = true;
  };
  for (auto& [key, mesh] : chunks) {
    auto [cx, cz, surface] = key;
    const MazeSurface& kind = surfaceOf(surface);
    GameObject* go = engine.createUnderConstruction(
        kind.name + " " + std::to_string(cx) + "," + std::to_string(cz), &scene, false);
    // The chunk's vertices are already relative to the root, so the object needs no offset of its
    // own.
    go->transform().setParent(&root->transform(), false);
    // The tags shots and footsteps tell surfaces apart by.
    if (!kind.tag.empty()) go->setTag(kind.tag);
    if (surface == ceilingSurface) go->setLayer(desc.ceilingLayer);
    go->addComponent<MeshFilter>()->mesh = mesh;
    auto* mr = go->addComponent<MeshRenderer>();
    mr->isStatic = true;
    mr->material = materialOf(kind);
    // Still relative to the root here. The collider and the wall-top test both need them that way,
    // so the shift by the origin has to come last.
    std::vector<Vector3> pts = positionsOf(*mesh);
    if (desc.colliders) addCollider(*go, pts, mesh->indices());
    if (surface != ceilingSurface) {
      // Wall tops stay out of the navmesh: agents would find islands up there.
      std::vector<uint32_t> navIdx;
      const auto& idx = mesh->indices();
      for (size_t i = 0; i + 2 < idx.size(); i += 3) {
        // A triangle is a top when all three corners are at wall height; side triangles have at
        // least one corner on the floor. The small tolerance absorbs rounding.
        bool top =
            pts[idx[i]].y >= h - 1e-4f && pts[idx[i + 1]].y >= h - 1e-4f && pts[idx[i + 2]].y >= h - 1e-4f;
        if (!top) navIdx.insert(navIdx.end(), {idx[i], idx[i + 1], idx[i + 2]});
      }
      // Adding the origin is enough to reach world space because the root is only moved, not
      // turned or scaled.
      for (Vector3& p : pts) p += desc.origin;
      nav->addTriangles(pts, navIdx);
    }
    result.triangles += static_cast<int>(mesh->triangleCount());
  }

  // Markers, props and lamps.
  auto child = [&](const std::string& name, const Vector3& local) {
    GameObject* go = engine.createUnderConstruction(name, &scene, false);
    go->transform().setParent(&root->transform(), false);
    // Relative to the root: pass a cell centre without the origin, or it would count twice.
    go->transform().setLocalPosition(local);
    return go;
  };
  auto prop = [&](const std::string& name, const std::string& tag, const std::shared_ptr<Mesh>& mesh,
                  const std::shared_ptr<Material>& mat, const Vector3& local, const Vector3& scale,
                  float yaw) {
    GameObject* go = child(name, local);
    if (!tag.empty()) go->setTag(tag);
    go->transform().setLocalScale(scale);
    go->transform().setLocalEulerAngles({0, yaw, 0});
    go->addComponent<MeshFilter>()->mesh = mesh;
    auto* mr = go->addComponent<MeshRenderer>();
    mr->isStatic = true;
    mr->material = mat;
    std::vector<Vector3> pts = positionsOf(*mesh);
    if (desc.colliders) addCollider(*go, pts, mesh->indices());
    std::vector<Vector3> world;
    world.reserve(pts.size());
    // Needs the parent, position, scale and yaw set above, since the navigation triangles must
    // match the prop as it finally stands. They are added even when colliders are off.
    for (const Vector3& p : pts) world.push_back(go->transform().transformPoint(p));
    nav->addTriangles(world, mesh->indices());
    result.triangles += static_cast<int>(mesh->triangleCount());
    return go;
  };
  auto lamp = [&](const std::string& name, const Vector3& local, const std::shared_ptr<Material>& fixture,
                  const Color& color, float intensity, float range, float flicker) {
    // With 4 m walls the fixture's centre is at 3.94 m; half its 0.12 m height brings its top
    // level with the ceiling.
    GameObject* go = child(name, local + Vector3{0, h - 0.06f, 0});
    go->transform().setLocalScale({0.6f, 0.12f, 0.3f});
    go->addComponent<MeshFilter>()->mesh = Primitives::cube();
    auto* mr = go->addComponent<MeshRenderer>();
    mr->isStatic = true;
    mr->material = fixture;
    result.triangles += static_cast<int>(Primitives::cube()->triangleCount());
    // A child of the root rather than of the fixture, so it doesn't inherit the fixture's
    // flattened scale. Lamps get neither a collider nor navigation triangles.
    GameObject* lightObj = child(name + " Light", local + Vector3{0, h - 0.5f, 0});
    auto* l = lightObj->addComponent<Light>();
    l->type = LightType::Point;
    l->color = color;
    l->intensity = intensity;
    l->range = range;
    l->flicker = flicker;
  };
  for (int r = 0; r < rowCount; ++r) {
    int cols = static_cast<int>(desc.rows[static_cast<size_t>(r)].size());
    for (int c = 0; c < cols; ++c) {
      char ch = charAt(c, r);
      // Leaves the marked floor cells: those that are neither wall, nothing nor plain floor.
      if (legend.cellOf(ch) != MazeCell::Floor || legend.floorSymbols.find(ch) != std::string::npos) continue;
      Vector3 ctr = centre(c, r);
      // The marker stores a world position, while the objects below are placed with the local
      // centre.
      MazeMarker marker{ch, c, r, ctr + desc.origin};
      result.markers.push_back(marker);
      std::string name = legend.markerName(ch);
      // With props switched off this is null, and the cell gets an empty object under the same
      // name instead.
      const MazeProp* p = desc.props ? legend.prop(ch) : nullptr;
      if (!p) {
        child(name, ctr);
        continue;
      }
      // Props stand a little off the cell centre and turned, so rows of them look placed by hand.
      Vector3 jitter{(cellRandom(c, r, 1) - 0.5f) * 0.3f * cs, 0, (cellRandom(c, r, 2) - 0.5f) * 0.3f * cs};
      // A quarter turn covers every distinct look of a square box. With 4 m cells, the shift above
      // is at most 0.6 m along each axis.
      float yaw = cellRandom(c, r, 3) * 90.0f;
      auto mat = materialOf(p->surface);
      switch (p->shape) {
        case MazePropShape::BoxStack: {
          // Edges run from 1.2 to 1.5 m. A 1.2 m box can carry a 0.84 m one centred at 1.62 m, so
          // it rests exactly on the lower lid.
          float s = 1.2f + 0.3f * cellRandom(c, r, 4);
          prop(name, p->surface.tag, Primitives::cube(), mat, ctr + jitter + Vector3{0, s * 0.5f, 0},
               {s, s, s}, yaw);
          if (cellRandom(c, r, 5) > 0.45f) {
            float s2 = s * 0.7f;
            prop(name, p->surface.tag, Primitives::cube(), mat,
                 ctr + jitter + Vector3{0.1f, s + s2 * 0.5f, -0.05f}, {s2, s2, s2}, yaw + 25.0f);
          }
          break;
        }
        case MazePropShape::CylinderPair:
          prop(name, p->surface.tag, Primitives::cylinder(), mat, ctr + jitter + Vector3{0, 0.45f, 0},
               {0.6f, 0.45f, 0.6f}, yaw);
          // About half of the cells get the second cylinder. The 0.45 appears both as height scale
          // and as lift above the floor; change them together.
          if (cellRandom(c, r, 6) > 0.5f)
            prop(name, p->surface.tag, Primitives::cylinder(), mat,
                 ctr + jitter + Vector3{0.75f, 0.45f, 0.2f}, {0.6f, 0.45f, 0.6f}, yaw + 40.0f);
          break;
        // Uses the plain cell centre without jitter, so rows of lamps stay aligned.
        case MazePropShape::Lamp:
          lamp(name, ctr, mat, p->lightColor, p->intensity, p->range, p->flicker);
          break;
      }
    }
  }
  // Tells whether a collider was really added: a map of empty cells reports false even with
  // desc.colliders set.
  result.colliders = anyCollider;
  // Comes after every child exists, so the whole labyrinth wakes together. Otherwise the caller
  // has to finish the root.
  if (desc.activate) engine.finishConstruction(*root);
  return result;
}

}  // namespace engine
