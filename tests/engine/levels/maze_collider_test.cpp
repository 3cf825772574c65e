// With a MeshCollider type in the registry (the physics module's, here a stand-in with the same
// fields), every piece of built geometry gets a collider holding exactly its triangles, filled
// in before the collider first enables.
#include "engine/core/reflection.h"
#include "engine/levels/maze_builder.h"
#include "engine/render/mesh_filter.h"
#include "level_test_world.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

class StandInMeshCollider : public Component {
 public:
  std::vector<Vector3> vertices;
  std::vector<int> indices;
  size_t trianglesAtEnable = 0;
  void onEnable() override { trianglesAtEnable = indices.size() / 3; }
  static void reflect(TypeBuilder<StandInMeshCollider>& t) {
    t.field("vertices", &StandInMeshCollider::vertices);
    t.field("indices", &StandInMeshCollider::indices);
  }
};

TEST(MazeBuilder, GivesEveryPieceOfGeometryAColliderWithItsTriangles) {
  LevelTestWorld w;
  TypeRegistry::instance().add<StandInMeshCollider, Component>("MeshCollider");
  MazeBuildResult r = w.build({"#####", "#.c.#", "#.%b#", "#####"});
  ASSERT_TRUE(r.colliders);
  int withMesh = 0;
  for (int i = 0; i < r.root->childObjectCount(); ++i) {
    GameObject* child = r.root->childObject(i);
    auto* filter = child->getComponent<MeshFilter>();
    auto* collider = child->getComponent<StandInMeshCollider>();
    if (!filter) continue;
    bool isLampFixture = child->name().find("Lamp") != std::string::npos;
    if (isLampFixture) continue;
    ASSERT_NE(collider, nullptr) << child->name();
    ++withMesh;
    EXPECT_EQ(collider->indices.size(), filter->mesh->indices().size()) << child->name();
    EXPECT_EQ(collider->vertices.size(), filter->mesh->vertices().size()) << child->name();
    EXPECT_EQ(collider->trianglesAtEnable, filter->mesh->triangleCount()) << child->name();
  }
  EXPECT_GE(withMesh, 5);  // walls, stone walls, floor, ceiling, a crate, barrels
}

}  // namespace
}  // namespace engine
