// Built-in meshes and mesh data rules: every primitive is closed around its centre with its
// triangles facing outwards (the renderer culls back faces), has the documented size, and
// geometry with broken indices loses only the broken triangles.
#include "engine/render/mesh.h"
#include "engine/render/primitives.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

struct PrimitiveCase {
  PrimitiveType type;
  const char* name;
  Vector3 size;
  bool closed;  // plane and quad are single-sided sheets
};

class PrimitiveShapes : public ::testing::TestWithParam<PrimitiveCase> {};

TEST_P(PrimitiveShapes, HaveTheirSizeAndFaceOutwards) {
  const PrimitiveCase& c = GetParam();
  auto mesh = Primitives::get(c.type);
  ASSERT_NE(mesh, nullptr);
  ASSERT_GT(mesh->triangleCount(), 0u);
  Vector3 size = mesh->bounds().size();
  EXPECT_NEAR(size.x, c.size.x, 1e-3f);
  EXPECT_NEAR(size.y, c.size.y, 1e-3f);
  EXPECT_NEAR(size.z, c.size.z, 1e-3f);
  const auto& v = mesh->vertices();
  const auto& idx = mesh->indices();
  for (size_t i = 0; i + 2 < idx.size(); i += 3) {
    const Vertex& a = v[idx[i]];
    const Vertex& b = v[idx[i + 1]];
    const Vertex& d = v[idx[i + 2]];
    Vector3 n = Vector3::cross(b.position - a.position, d.position - a.position);
    if (n.sqrMagnitude() < 1e-12f) continue;
    // The winding normal agrees with the stored normals (lighting and culling see one side).
    EXPECT_GT(Vector3::dot(n, a.normal + b.normal + d.normal), 0.0f) << c.name << " triangle " << i / 3;
    if (c.closed) {
      Vector3 centroid = (a.position + b.position + d.position) / 3.0f;
      EXPECT_GT(Vector3::dot(n, centroid), 0.0f) << c.name << " triangle " << i / 3 << " faces inwards";
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Builtins, PrimitiveShapes,
                         ::testing::Values(PrimitiveCase{PrimitiveType::Cube, "cube", {1, 1, 1}, true},
                                           PrimitiveCase{PrimitiveType::Sphere, "sphere", {1, 1, 1}, true},
                                           PrimitiveCase{PrimitiveType::Capsule, "capsule", {1, 2, 1}, true},
                                           PrimitiveCase{
                                               PrimitiveType::Cylinder, "cylinder", {1, 2, 1}, true},
                                           PrimitiveCase{PrimitiveType::Plane, "plane", {10, 0, 10}, false},
                                           PrimitiveCase{PrimitiveType::Quad, "quad", {1, 1, 0}, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Primitives, PlaneFacesUpAndQuadFacesACameraLookingForward) {
  EXPECT_GT(Primitives::plane()->vertices()[0].normal.y, 0.99f);
  EXPECT_LT(Primitives::quad()->vertices()[0].normal.z, -0.99f);
}

TEST(Primitives, AreFoundByTheirBuiltinAssetPaths) {
  EXPECT_EQ(Primitives::byAssetPath("builtin/cube"), Primitives::cube());
  EXPECT_EQ(Primitives::byAssetPath("builtin/capsule"), Primitives::capsule());
  EXPECT_EQ(Primitives::byAssetPath("models/cube.gltf"), nullptr);
}

TEST(Mesh, DropsTrianglesWithIndicesPastTheVerticesAndKeepsTheRest) {
  Mesh m;
  std::vector<Vertex> v(3);
  v[1].position = {0, 1, 0};
  v[2].position = {1, 0, 0};
  uint64_t before = m.version();
  m.setGeometry(v, {0, 1, 2, 0, 1, 7, 2, 1});
  EXPECT_EQ(m.triangleCount(), 1u);
  EXPECT_EQ(m.indices().size(), 3u);
  EXPECT_GT(m.version(), before);
  EXPECT_EQ(m.bounds().max.x, 1.0f);
}

TEST(Mesh, RecalculatedNormalsPointToTheClockwiseSide) {
  Mesh m;
  std::vector<Vertex> v(3);
  v[0].position = {0, 0, 0};
  v[1].position = {0, 1, 0};
  v[2].position = {1, 0, 0};
  m.setGeometry(v, {0, 1, 2});
  m.recalculateNormals();
  // Seen from -Z (a camera looking forward) the corners run clockwise: the normal faces it.
  EXPECT_NEAR(m.vertices()[0].normal.z, -1.0f, 1e-5f);
}

}  // namespace
}  // namespace engine
