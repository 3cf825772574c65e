#include "engine/levels/maze_builder.h"

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/reflection.h"
#include "engine/levels/maze_level.h"
#include "engine/levels/nav_geometry_source.h"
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

enum class Surface { ConcreteWall, StoneWall, MetalWall, Floor, Ceiling };

const char* surfaceName(Surface s) {
  switch (s) {
    case Surface::ConcreteWall: return "Walls";
    case Surface::StoneWall: return "StoneWalls";
    case Surface::MetalWall: return "MetalWalls";
    case Surface::Floor: return "Floor";
    case Surface::Ceiling: return "Ceiling";
  }
  return "Geometry";
}

Surface wallSurface(MazeCell c) {
  if (c == MazeCell::StoneWall) return Surface::StoneWall;
  if (c == MazeCell::MetalWall) return Surface::MetalWall;
  return Surface::ConcreteWall;
}

// A small stable hash of a cell, so props get the same jitter on every build.
uint32_t cellHash(int c, int r, uint32_t salt) {
  uint32_t h = static_cast<uint32_t>(c) * 73856093u ^ static_cast<uint32_t>(r) * 19349663u ^ salt * 83492791u;
  h ^= h >> 13;
  h *= 0x5bd1e995u;
  h ^= h >> 15;
  return h;
}
float cellRandom(int c, int r, uint32_t salt) { return (cellHash(c, r, salt) & 0xffff) / 65535.0f; }

// Gives `go` a static MeshCollider with `verts`/`idx` (local space) through the reflection
// registry, so the builder needs no link to the physics module. The collider must expose list
// fields "vertices" (Vector3) and "indices" (int); the object is still under construction, so
// the collider sees its triangles before it first enables.
class ColliderMaker {
 public:
  bool add(GameObject& go, const std::vector<Vector3>& verts, const std::vector<uint32_t>& idx) {
    if (!usable()) return false;
    Component* c = go.addComponent(std::string_view("MeshCollider"));
    if (!c) return false;
    void* vlist = vertices_->address(c);
    vertices_->type->resize(vlist, verts.size());
    for (size_t i = 0; i < verts.size(); ++i) *static_cast<Vector3*>(vertices_->type->at(vlist, i)) = verts[i];
    void* ilist = indices_->address(c);
    indices_->type->resize(ilist, idx.size());
    for (size_t i = 0; i < idx.size(); ++i) *static_cast<int*>(indices_->type->at(ilist, i)) = static_cast<int>(idx[i]);
    return true;
  }

 private:
  bool usable() {
    if (checked_) return ok_;
    checked_ = true;
    const TypeInfo* info = TypeRegistry::instance().find("MeshCollider");
    if (!info || !info->create) {
      Log::warning("The maze is built without colliders: no MeshCollider type is registered");
      return ok_ = false;
    }
    vertices_ = info->findField("vertices");
    indices_ = info->findField("indices");
    if (!indices_) indices_ = info->findField("triangles");
    auto listOf = [](const FieldInfo* f, FieldKind k) {
      return f && f->type->kind == FieldKind::List && f->type->element && f->type->element->kind == k;
    };
    if (!listOf(vertices_, FieldKind::Vector3) || !listOf(indices_, FieldKind::Int)) {
      Log::warning("The maze is built without colliders: MeshCollider has no list fields "
                   "'vertices' (Vector3) and 'indices' (int)");
      return ok_ = false;
    }
    return ok_ = true;
  }
  bool checked_ = false;
  bool ok_ = false;
  const FieldInfo* vertices_ = nullptr;
  const FieldInfo* indices_ = nullptr;
};

std::vector<Vector3> positionsOf(const Mesh& m) {
  std::vector<Vector3> out;
  out.reserve(m.vertices().size());
  for (const Vertex& v : m.vertices()) out.push_back(v.position);
  return out;
}

}  // namespace

MazeBuildResult buildMaze(Engine& engine, Scene& scene, const MazeDesc& desc) {
  MazeBuildResult result;
  if (desc.rows.empty()) {
    Log::error("Maze '{}' has no rows; nothing was built", desc.name);
    return result;
  }
  if (!(desc.cellSize > 0.0f) || !(desc.wallHeight > 0.0f)) {
    Log::error("Maze '{}': cellSize ({}) and wallHeight ({}) must be positive; nothing was built", desc.name,
               desc.cellSize, desc.wallHeight);
    return result;
  }
  const float cs = desc.cellSize, h = desc.wallHeight;
  const int rowCount = static_cast<int>(desc.rows.size());
  const int chunk = std::max(1, desc.chunkCells);
  auto charAt = [&](int c, int r) -> char {
    if (r < 0 || r >= rowCount || c < 0) return ' ';
    const std::string& row = desc.rows[static_cast<size_t>(r)];
    return c < static_cast<int>(row.size()) ? row[static_cast<size_t>(c)] : ' ';
  };
  auto cellAt = [&](int c, int r) { return mazeCellOf(charAt(c, r)); };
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
  auto* nav = root->addComponent<NavGeometrySource>();

  using ChunkKey = std::tuple<int, int, Surface>;
  std::map<ChunkKey, std::shared_ptr<Mesh>> chunks;
  auto meshFor = [&](int c, int r, Surface s) -> Mesh& {
    auto& m = chunks[{c / chunk, r / chunk, s}];
    if (!m) m = std::make_shared<Mesh>();
    return *m;
  };

  struct Dir {
    int dc, dr;
    Vector3 normal;
  };
  const Dir dirs[4] = {{1, 0, Vector3::right()}, {-1, 0, Vector3::left()},
                       {0, -1, Vector3::forward()}, {0, 1, Vector3::back()}};
  for (int r = 0; r < rowCount; ++r) {
    int cols = static_cast<int>(desc.rows[static_cast<size_t>(r)].size());
    for (int c = 0; c < cols; ++c) {
      MazeCell cell = cellAt(c, r);
      Vector3 ctr = centre(c, r);
      if (isMazeWall(cell)) {
        Mesh& m = meshFor(c, r, wallSurface(cell));
        for (const Dir& d : dirs) {
          if (cellAt(c + d.dc, r + d.dr) != MazeCell::Floor) continue;
          Primitives::addFace(m, ctr + d.normal * (0.5f * cs) + Vector3{0, 0.5f * h, 0}, d.normal, Vector3::up(),
                              0.5f * cs, 0.5f * h, {1.0f, h / cs});
          ++result.wallFaces;
        }
        // Wall tops: hidden under a ceiling, but they are what a map camera from above sees.
        Primitives::addFace(m, ctr + Vector3{0, h, 0}, Vector3::up(), Vector3::forward(), 0.5f * cs, 0.5f * cs);
      } else if (cell == MazeCell::Floor) {
        ++result.floorCells;
        Primitives::addFace(meshFor(c, r, Surface::Floor), ctr, Vector3::up(), Vector3::forward(), 0.5f * cs,
                            0.5f * cs);
        if (desc.ceiling)
          Primitives::addFace(meshFor(c, r, Surface::Ceiling), ctr + Vector3{0, h, 0}, Vector3::down(),
                              Vector3::forward(), 0.5f * cs, 0.5f * cs);
      }
    }
  }

  auto materialFor = [&](Surface s) {
    switch (s) {
      case Surface::ConcreteWall: return Material::load(desc.wallMaterial);
      case Surface::StoneWall: return Material::load(desc.stoneWallMaterial);
      case Surface::MetalWall: return Material::load(desc.metalWallMaterial);
      case Surface::Floor: return Material::load(desc.floorMaterial);
      case Surface::Ceiling: return Material::load(desc.ceilingMaterial);
    }
    return Material::defaultLit();
  };
  ColliderMaker colliders;
  bool anyCollider = false;
  for (auto& [key, mesh] : chunks) {
    auto [cx, cz, surface] = key;
    GameObject* go = engine.createUnderConstruction(
        std::string(surfaceName(surface)) + " " + std::to_string(cx) + "," + std::to_string(cz), &scene, false);
    go->transform().setParent(&root->transform(), false);
    // The tags shots and footsteps tell surfaces apart by.
    if (surface == Surface::MetalWall) go->setTag("Metal");
    else if (surface == Surface::ConcreteWall || surface == Surface::StoneWall) go->setTag("Walls");
    else if (surface == Surface::Floor) go->setTag("Ground");
    if (surface == Surface::Ceiling) go->setLayer(desc.ceilingLayer);
    go->addComponent<MeshFilter>()->mesh = mesh;
    auto* mr = go->addComponent<MeshRenderer>();
    mr->isStatic = true;
    mr->material = materialFor(surface);
    std::vector<Vector3> pts = positionsOf(*mesh);
    if (desc.colliders) anyCollider |= colliders.add(*go, pts, mesh->indices());
    if (surface != Surface::Ceiling) {
      // Wall tops stay out of the navmesh: agents would find islands up there.
      std::vector<uint32_t> navIdx;
      const auto& idx = mesh->indices();
      for (size_t i = 0; i + 2 < idx.size(); i += 3) {
        bool top = pts[idx[i]].y >= h - 1e-4f && pts[idx[i + 1]].y >= h - 1e-4f && pts[idx[i + 2]].y >= h - 1e-4f;
        if (!top) navIdx.insert(navIdx.end(), {idx[i], idx[i + 1], idx[i + 2]});
      }
      for (Vector3& p : pts) p += desc.origin;
      nav->addTriangles(pts, navIdx);
    }
    result.triangles += static_cast<int>(mesh->triangleCount());
  }

  // Markers, props and lamps.
  auto child = [&](const std::string& name, const Vector3& local) {
    GameObject* go = engine.createUnderConstruction(name, &scene, false);
    go->transform().setParent(&root->transform(), false);
    go->transform().setLocalPosition(local);
    return go;
  };
  auto prop = [&](const std::string& name, const char* tag, const std::shared_ptr<Mesh>& mesh,
                  const std::shared_ptr<Material>& mat, const Vector3& local, const Vector3& scale, float yaw) {
    GameObject* go = child(name, local);
    go->setTag(tag);
    go->transform().setLocalScale(scale);
    go->transform().setLocalEulerAngles({0, yaw, 0});
    go->addComponent<MeshFilter>()->mesh = mesh;
    auto* mr = go->addComponent<MeshRenderer>();
    mr->isStatic = true;
    mr->material = mat;
    std::vector<Vector3> pts = positionsOf(*mesh);
    if (desc.colliders) anyCollider |= colliders.add(*go, pts, mesh->indices());
    std::vector<Vector3> world;
    world.reserve(pts.size());
    for (const Vector3& p : pts) world.push_back(go->transform().transformPoint(p));
    nav->addTriangles(world, mesh->indices());
    result.triangles += static_cast<int>(mesh->triangleCount());
    return go;
  };
  auto lamp = [&](const std::string& name, const Vector3& local, const std::shared_ptr<Material>& fixture,
                  const Color& color, float intensity, float range, float flicker) {
    GameObject* go = child(name, local + Vector3{0, h - 0.06f, 0});
    go->transform().setLocalScale({0.6f, 0.12f, 0.3f});
    go->addComponent<MeshFilter>()->mesh = Primitives::cube();
    auto* mr = go->addComponent<MeshRenderer>();
    mr->isStatic = true;
    mr->material = fixture;
    result.triangles += static_cast<int>(Primitives::cube()->triangleCount());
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
      if (mazeCellOf(ch) != MazeCell::Floor || ch == '.') continue;
      Vector3 ctr = centre(c, r);
      MazeMarker marker{ch, c, r, ctr + desc.origin};
      result.markers.push_back(marker);
      std::string name = mazeMarkerName(ch);
      if (!desc.props || (ch != 'c' && ch != 'b' && ch != 'l' && ch != 'r')) {
        child(name, ctr);
        continue;
      }
      // Props stand a little off the cell centre and turned, so rows of them look placed by hand.
      Vector3 jitter{(cellRandom(c, r, 1) - 0.5f) * 0.3f * cs, 0, (cellRandom(c, r, 2) - 0.5f) * 0.3f * cs};
      float yaw = cellRandom(c, r, 3) * 90.0f;
      if (ch == 'c') {
        float s = 1.2f + 0.3f * cellRandom(c, r, 4);
        auto mat = Material::load(desc.crateMaterial);
        prop(name, "Boxes", Primitives::cube(), mat, ctr + jitter + Vector3{0, s * 0.5f, 0}, {s, s, s}, yaw);
        if (cellRandom(c, r, 5) > 0.45f) {
          float s2 = s * 0.7f;
          prop(name, "Boxes", Primitives::cube(), mat, ctr + jitter + Vector3{0.1f, s + s2 * 0.5f, -0.05f},
               {s2, s2, s2}, yaw + 25.0f);
        }
      } else if (ch == 'b') {
        auto mat = Material::load(desc.barrelMaterial);
        prop(name, "Barrel", Primitives::cylinder(), mat, ctr + jitter + Vector3{0, 0.45f, 0}, {0.6f, 0.45f, 0.6f},
             yaw);
        if (cellRandom(c, r, 6) > 0.5f)
          prop(name, "Barrel", Primitives::cylinder(), mat, ctr + jitter + Vector3{0.75f, 0.45f, 0.2f},
               {0.6f, 0.45f, 0.6f}, yaw + 40.0f);
      } else if (ch == 'l') {
        lamp(name, ctr, Material::load(desc.lampMaterial), {1.0f, 0.62f, 0.28f, 1}, 2.1f, 11.0f, 0.0f);
      } else {
        lamp(name, ctr, Material::load(desc.emergencyLampMaterial), {1.0f, 0.09f, 0.05f, 1}, 4.0f, 12.0f, 0.25f);
      }
    }
  }
  result.colliders = anyCollider;
  if (desc.activate) engine.finishConstruction(*root);
  return result;
}

}  // namespace engine
