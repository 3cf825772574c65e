// Which colliders the navmesh is baked from, and where their triangles end up.
#include "engine/nav/nav_geometry.h"

#include "engine/nav/nav_mesh_agent.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/character_controller.h"
#include "engine/physics/mesh_collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/sphere_collider.h"

#include "nav_test_world.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

using engine::GameObject;
using engine::Vector3;

// Checks the collision triangles collected for the navmesh, without baking one. Each case adds its
// components to a single object in a world of its own, so the triangle count can only come from
// that object; a box counts 12, two for each of six faces. The second test then reads the vertices
// themselves, to prove that parent, rotation, scale and box centre are all applied before the
// triangles are handed on.
TEST(NavGeometry, OnlyStaticSceneryIsCollected) {
  struct Case {
    const char* what;
    std::function<void(GameObject&)> setUp;
    int triangles;
  };
  const Case cases[] = {
      {"a static box", [](GameObject& go) { go.addComponent<engine::BoxCollider>(); }, 12},
      {"a sphere, as its bounding box", [](GameObject& go) { go.addComponent<engine::SphereCollider>(); },
       12},
      {"a trigger box", [](GameObject& go) { go.addComponent<engine::BoxCollider>()->isTrigger = true; }, 0},
      {"a box on a falling body",
       [](GameObject& go) {
         go.addComponent<engine::Rigidbody>();
         go.addComponent<engine::BoxCollider>();
       },
       0},
      {"a box on a kinematic body",
       [](GameObject& go) {
         // A kinematic body still counts as scenery, while the falling body in the case above does
         // not. The two cases differ only in this flag.
         go.addComponent<engine::Rigidbody>()->isKinematic = true;
         go.addComponent<engine::BoxCollider>();
       },
       12},
      {"a switched-off box",
       [](GameObject& go) { go.addComponent<engine::BoxCollider>()->setEnabled(false); }, 0},
      {"a box on an inactive object",
       [](GameObject& go) {
         go.addComponent<engine::BoxCollider>();
         go.setActive(false);
       },
       0},
      {"a box carried by an agent",
       [](GameObject& go) {
         // The box alone would give 12 triangles, as in the first case. The agent on the same
         // object is what keeps it out, so a walker does not become an obstacle in its own mesh.
         go.addComponent<engine::NavMeshAgent>();
         go.addComponent<engine::BoxCollider>();
       },
       0},
      {"the player's capsule", [](GameObject& go) { go.addComponent<engine::CharacterController>(); }, 0},
      {"a two-triangle mesh",
       [](GameObject& go) {
         // Four corners of a flat unit square, shared by both triangles: six indices, three to a
         // triangle, give the count of 2.
         go.addComponent<engine::MeshCollider>()->setTriangles({{0, 0, 0}, {1, 0, 0}, {1, 0, 1}, {0, 0, 1}},
                                                               {0, 1, 2, 0, 2, 3});
       },
       2},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    engine::testing::World world;
    navtest::installNavigation(world);
    // No frame is stepped between adding the components and collecting, so the colliders must be
    // found as soon as they are there.
    k.setUp(*world.create("Thing"));
    engine::NavGeometry g = engine::collectStaticGeometry(world.engine());
    EXPECT_EQ(g.triangleCount(), k.triangles);
  }
}

TEST(NavGeometry, CollidersAreTakenInWorldSpace) {
  engine::testing::World world;
  navtest::installNavigation(world);
  GameObject* parent = world.create("Parent");
  parent->transform().setPosition({10, 0, 0});
  parent->transform().setLocalScale({2, 2, 2});
  GameObject* child = world.create("Wall");
  // The expected bounds rely on the child taking on the parent's scale of 2 and its offset of 10:
  // the local x of 1 lands at 10 + 2 * 1 = 12.
  child->transform().setParent(&parent->transform(), false);
  child->transform().setLocalPosition({1, 0, 0});
  child->transform().setLocalRotation(engine::Quaternion::euler(0, 90, 0));
  auto* box = child->addComponent<engine::BoxCollider>();
  box->size = {4, 1, 1};
  // Half the height of 1, so the box stands on y = 0; doubled, it reaches from 0 to 2.
  box->center = {0, 0.5f, 0};

  engine::NavGeometry g = engine::collectStaticGeometry(world.engine());
  ASSERT_EQ(g.vertexCount(), 8);
  // The bounds start inside out, so the first vertex replaces both of them.
  Vector3 lo{1e9f, 1e9f, 1e9f}, hi{-1e9f, -1e9f, -1e9f};
  for (int i = 0; i < g.vertexCount(); ++i) {
    Vector3 v{g.vertices[i * 3], g.vertices[i * 3 + 1], g.vertices[i * 3 + 2]};
    lo = Vector3::min(lo, v);
    hi = Vector3::max(hi, v);
  }
  // Centre (12, 1, 0); the 4 m length turned onto z and everything doubled.
  EXPECT_NEAR(lo.x, 11.0f, 1e-4f);
  EXPECT_NEAR(hi.x, 13.0f, 1e-4f);
  EXPECT_NEAR(lo.y, 0.0f, 1e-4f);
  EXPECT_NEAR(hi.y, 2.0f, 1e-4f);
  EXPECT_NEAR(lo.z, -4.0f, 1e-4f);
  EXPECT_NEAR(hi.z, 4.0f, 1e-4f);
}

}  // namespace
