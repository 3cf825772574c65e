/*
 * Builds the six built-in meshes in code and hands them out shared. Cube, plane and quad are put
 * together from addFace() quads; sphere, capsule and the cylinder's side come from lathe(), which
 * sweeps a profile around Y without settling the winding, so orientOutwards() must run on the
 * finished lists before setGeometry(). get() builds a shape on first request and keeps it.
 * byAssetPath() and registerAssets() both go through get(), so a path and its enum value lead to
 * the same mesh object.
 */
#include "engine/render/primitives.h"

#include "engine/io/asset_database.h"
#include "engine/math/mathf.h"

#include <array>
#include <cmath>

namespace engine {

namespace {

constexpr float kPi = 3.14159265358979f;

// Lathe shapes (sphere, capsule, cylinder) are built as rings; their triangles are turned so the
// outside faces the viewer, which holds for any convex shape around the origin.
void orientOutwards(std::vector<Vertex>& v, std::vector<uint32_t>& idx) {
  for (size_t i = 0; i + 2 < idx.size(); i += 3) {
    const Vector3& a = v[idx[i]].position;
    const Vector3& b = v[idx[i + 1]].position;
    const Vector3& c = v[idx[i + 2]].position;
    // The normal of a correctly wound triangle points away from the origin, as its centroid does.
    // If the two disagree, swapping two indices flips the triangle; the vertex normals are not
    // touched.
    Vector3 n = Vector3::cross(b - a, c - a);
    Vector3 centroid = (a + b + c) / 3.0f;
    if (Vector3::dot(n, centroid) < 0) std::swap(idx[i + 1], idx[i + 2]);
  }
}

// A surface of revolution around Y from a profile of (radius, y, normal) points.
struct ProfilePoint {
  float radius;
  float y;
  Vector2 normal;  // (radial, y)
  float v;
};

void lathe(const std::vector<ProfilePoint>& profile, int segments, std::vector<Vertex>& verts,
           std::vector<uint32_t>& idx) {
  uint32_t base = static_cast<uint32_t>(verts.size());
  for (const ProfilePoint& p : profile) {
    // One vertex more than there are segments: the last shares the first's position but has u = 1
    // instead of 0, so the texture does not run backwards across the seam.
    for (int s = 0; s <= segments; ++s) {
      float a = 2.0f * kPi * s / segments;
      float cx = std::cos(a), sz = std::sin(a);
      Vertex vx;
      vx.position = {p.radius * cx, p.y, p.radius * sz};
      vx.normal = Vector3{p.normal.x * cx, p.normal.y, p.normal.x * sz}.normalized();
      vx.uv = {static_cast<float>(s) / segments, p.v};
      verts.push_back(vx);
    }
  }
  uint32_t ring = segments + 1;
  // Neighbouring rings are joined by up to two triangles per segment. With 24 segments a ring is
  // 25 vertices, so vertex 3 of ring 2 sits at base + 53.
  for (size_t r = 0; r + 1 < profile.size(); ++r) {
    for (int s = 0; s < segments; ++s) {
      uint32_t i0 = base + static_cast<uint32_t>(r) * ring + s;
      uint32_t i1 = i0 + 1, i2 = i0 + ring, i3 = i2 + 1;
      // Rings of zero radius (the poles) give degenerate triangles; skip them.
      if (profile[r].radius > 1e-6f) idx.insert(idx.end(), {i0, i1, i3});
      if (profile[r + 1].radius > 1e-6f) idx.insert(idx.end(), {i0, i3, i2});
    }
  }
}

std::shared_ptr<Mesh> makeCube() {
  auto m = std::make_shared<Mesh>();
  const std::array<std::pair<Vector3, Vector3>, 6> faces = {{
      {Vector3::forward(), Vector3::up()},
      {Vector3::back(), Vector3::up()},
      {Vector3::right(), Vector3::up()},
      {Vector3::left(), Vector3::up()},
      {Vector3::up(), Vector3::forward()},
      {Vector3::down(), Vector3::back()},
  }};
  for (auto& [n, up] : faces) Primitives::addFace(*m, n * 0.5f, n, up, 0.5f, 0.5f);
  return m;
}

std::shared_ptr<Mesh> makeSphere() {
  std::vector<ProfilePoint> profile;
  const int rings = 16;
  for (int r = 0; r <= rings; ++r) {
    float t = kPi * r / rings;  // 0 at the bottom pole
    // On the unit circle (rad, y) is both the position and the outward normal; only the position
    // is scaled by 0.5. Halfway up, at r = 8, the radius is 0.5 and y is 0.
    float y = -std::cos(t), rad = std::sin(t);
    profile.push_back({rad * 0.5f, y * 0.5f, {rad, y}, static_cast<float>(r) / rings});
  }
  std::vector<Vertex> v;
  std::vector<uint32_t> idx;
  lathe(profile, 24, v, idx);
  orientOutwards(v, idx);
  auto m = std::make_shared<Mesh>();
  m->setGeometry(std::move(v), std::move(idx));
  return m;
}

std::shared_ptr<Mesh> makeCapsule() {
  std::vector<ProfilePoint> profile;
  const int cap = 8;
  const float radius = 0.5f, half = 0.5f;  // cylinder part is 1 m, caps make it 2 m
  for (int r = 0; r <= cap; ++r) {
    float t = 0.5f * kPi * r / cap;
    float y = -std::cos(t), rad = std::sin(t);
    profile.push_back({rad * radius, -half + y * radius, {rad, y}, 0.25f * r / cap});
  }
  // Starts again at the equator, now at y = 0.5. The stretch between this ring and the previous
  // one at -0.5 forms the straight side and takes v from 0.25 to 0.75.
  for (int r = 0; r <= cap; ++r) {
    float t = 0.5f * kPi + 0.5f * kPi * r / cap;
    float y = -std::cos(t), rad = std::sin(t);
    profile.push_back({rad * radius, half + y * radius, {rad, y}, 0.75f + 0.25f * r / cap});
  }
  std::vector<Vertex> v;
  std::vector<uint32_t> idx;
  lathe(profile, 24, v, idx);
  orientOutwards(v, idx);
  auto m = std::make_shared<Mesh>();
  m->setGeometry(std::move(v), std::move(idx));
  return m;
}

std::shared_ptr<Mesh> makeCylinder() {
  std::vector<Vertex> v;
  std::vector<uint32_t> idx;
  lathe({{0.5f, -1.0f, {1, 0}, 0.0f}, {0.5f, 1.0f, {1, 0}, 1.0f}}, 24, v, idx);
  // Flat caps with their own normals.
  for (float side : {-1.0f, 1.0f}) {
    uint32_t center = static_cast<uint32_t>(v.size());
    v.push_back({{0, side, 0}, {0, side, 0}, {0.5f, 0.5f}, Color::white()});
    // The rim is duplicated because a vertex has one normal and the side's points outwards. Both
    // caps use the same index order, so orientOutwards() flips the top one.
    for (int s = 0; s <= 24; ++s) {
      float a = 2.0f * kPi * s / 24;
      v.push_back({{0.5f * std::cos(a), side, 0.5f * std::sin(a)},
                   {0, side, 0},
                   {0.5f + 0.5f * std::cos(a), 0.5f + 0.5f * std::sin(a)},
                   Color::white()});
    }
    for (int s = 0; s < 24; ++s) idx.insert(idx.end(), {center, center + 1 + s, center + 2 + s});
  }
  orientOutwards(v, idx);
  auto m = std::make_shared<Mesh>();
  m->setGeometry(std::move(v), std::move(idx));
  return m;
}

std::shared_ptr<Mesh> makePlane() {
  auto m = std::make_shared<Mesh>();
  Primitives::addFace(*m, {}, Vector3::up(), Vector3::forward(), 5.0f, 5.0f);
  return m;
}

std::shared_ptr<Mesh> makeQuad() {
  auto m = std::make_shared<Mesh>();
  Primitives::addFace(*m, {}, Vector3::back(), Vector3::up(), 0.5f, 0.5f);
  return m;
}

}  // namespace

void Primitives::addFace(Mesh& mesh, const Vector3& center, const Vector3& normal, const Vector3& up,
                         float halfWidth, float halfHeight, Vector2 uvScale, const Color& color) {
  // Width runs along normal x up so that the corners a, b, c wind clockwise seen from outside.
  Vector3 t = Vector3::cross(normal, up) * halfWidth;
  // normal and up must be unit length and at right angles, or the half-extents come out wrong. For
  // the cube's +Z face t is (-0.5, 0, 0), so the first corner is (0.5, -0.5, 0.5).
  Vector3 bt = up * halfHeight;
  mesh.appendQuad(center - t - bt, center - t + bt, center + t + bt, center + t - bt, {0, 0}, uvScale, color);
}

std::shared_ptr<Mesh> Primitives::get(PrimitiveType type) {
  // One slot per enum value, found by its number, so a new primitive needs a bigger array as well
  // as a case below. Callers share the mesh: changing it through one pointer changes it for all.
  static std::array<std::shared_ptr<Mesh>, 6> cache;
  auto& slot = cache[static_cast<int>(type)];
  if (slot) return slot;
  switch (type) {
    case PrimitiveType::Cube:
      slot = makeCube();
      break;
    case PrimitiveType::Sphere:
      slot = makeSphere();
      break;
    case PrimitiveType::Capsule:
      slot = makeCapsule();
      break;
    case PrimitiveType::Cylinder:
      slot = makeCylinder();
      break;
    case PrimitiveType::Plane:
      slot = makePlane();
      break;
    case PrimitiveType::Quad:
      slot = makeQuad();
      break;
  }
  return slot;
}

namespace {
// One table for both lookup and registration, so an added name serves both.
constexpr std::array<std::pair<std::string_view, PrimitiveType>, 6> kBuiltinNames = {{
    {"builtin/cube", PrimitiveType::Cube},
    {"builtin/sphere", PrimitiveType::Sphere},
    {"builtin/capsule", PrimitiveType::Capsule},
    {"builtin/cylinder", PrimitiveType::Cylinder},
    {"builtin/plane", PrimitiveType::Plane},
    {"builtin/quad", PrimitiveType::Quad},
}};
}

std::shared_ptr<Mesh> Primitives::byAssetPath(std::string_view path) {
  for (auto& [name, type] : kBuiltinNames)
    if (name == path) return get(type);
  return nullptr;
}

// Builds whichever primitives do not exist yet, since get() makes them.
void Primitives::registerAssets() {
  for (auto& [name, type] : kBuiltinNames)
    AssetDatabase::addBuiltin(typeid(Mesh), std::string(name), get(type));
}

}  // namespace engine
