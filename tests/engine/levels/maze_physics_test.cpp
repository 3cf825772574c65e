// The labyrinth with the real physics module: rays stop at the built walls, floors and props,
// exactly where the geometry is drawn.
#include "engine/core/transform.h"
#include "engine/levels/maze_builder.h"
#include "engine/levels/maze_level.h"
#include "engine/physics/physics.h"
#include "engine/physics/physics_world.h"
#include "level_test_world.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

TEST(MazePhysics, RaysStopAtTheBuiltWallsFloorsAndProps) {
  static bool registered = [] {
    registerPhysicsTypes();
    return true;
  }();
  (void)registered;
  LevelTestWorld w;
  installPhysics(w.engine);
  MazeBuildResult r = w.build({"#####", "#...#", "#.c.#", "#...#", "#####"});
  ASSERT_TRUE(r.colliders);
  w.engine.tick(1.0f / 60.0f);
  Physics::syncTransforms();
  auto* level = r.root->getComponent<MazeLevel>();
  Vector3 centre = level->cellCenter(1, 1) + Vector3{0, 1, 0};
  struct Case {
    const char* what;
    Vector3 direction;
    float distance;
  };
  const Case cases[] = {
      {"west wall", Vector3::left(), 2.0f},
      {"north wall", Vector3::forward(), 2.0f},
      {"floor", Vector3::down(), 1.0f},
      {"ceiling", Vector3::up(), 3.0f},
  };
  for (const Case& c : cases) {
    RaycastHit hit;
    ASSERT_TRUE(Physics::raycast(centre, c.direction, hit, 20.0f)) << c.what;
    EXPECT_NEAR(hit.distance, c.distance, 0.02f) << c.what;
  }
  // The crate in the middle cell: a ray from the corridor towards it hits a box tagged "Boxes".
  Vector3 crateCell = level->cellCenter(2, 2) + Vector3{0, 0.4f, 0};
  Vector3 from = level->cellCenter(2, 1) + Vector3{0, 0.4f, 0};
  RaycastHit hit;
  ASSERT_TRUE(Physics::raycast(from, crateCell - from, hit, 10.0f));
  ASSERT_NE(hit.collider.get(), nullptr);
  EXPECT_EQ(hit.collider->gameObject().tag(), "Boxes");
  EXPECT_LT(hit.distance, 4.0f);
}

}  // namespace
}  // namespace engine
