// Every piece of built geometry gets a MeshCollider holding exactly its triangles, filled in
// before the collider first enables; lamp fixtures get none.
#include "engine/levels/maze_builder.h"
#include "engine/physics/mesh_collider.h"
#include "engine/render/mesh_filter.h"
#include "level_test_world.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

TEST(MazeBuilder, GivesEveryPieceOfGeometryAColliderWithItsTriangles) {
  LevelTestWorld w;
  MazeBuildResult r = w.build({"#####", "#.cl#", "#.%b#", "#####"});
  ASSERT_TRUE(r.colliders);
  int withMesh = 0;
  for (int i = 0; i < r.root->childObjectCount(); ++i) {
    GameObject* child = r.root->childObject(i);
    auto* filter = child->getComponent<MeshFilter>();
    auto* collider = child->getComponent<MeshCollider>();
    if (!filter) continue;
    if (child->name().find("Lamp") != std::string::npos) {
      EXPECT_EQ(collider, nullptr) << child->name();
      continue;
    }
    ASSERT_NE(collider, nullptr) << child->name();
    ++withMesh;
    EXPECT_EQ(collider->indices().size(), filter->mesh->indices().size()) << child->name();
    EXPECT_EQ(collider->vertices().size(), filter->mesh->vertices().size()) << child->name();
    EXPECT_TRUE(collider->isActiveAndEnabled()) << child->name();
  }
  EXPECT_GE(withMesh, 5);  // walls, stone walls, floor, ceiling, a crate, barrels

  MazeDesc without = LevelTestWorld::desc({"###", "#.#", "###"});
  without.colliders = false;
  MazeBuildResult bare = buildMaze(w.engine, w.engine.activeScene(), without);
  EXPECT_FALSE(bare.colliders);
  EXPECT_TRUE(bare.root->getComponentsInChildren<MeshCollider>().empty());
}

}  // namespace
}  // namespace engine
