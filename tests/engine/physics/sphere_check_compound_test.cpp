// checkSphere walks the children of a body's compound shape itself (Bullet's compound
// algorithm allocates on every query). Its answer must be Bullet's own: overlapSphere still
// asks Bullet's contactTest, so the two must agree for every probe, radius and layer mask,
// the capsule and triggers included.
#include "physics_fixture.h"

namespace engine::test {
namespace {

using SphereCheck = PhysicsFixture;

TEST_F(SphereCheck, AgreesWithBulletsContactTestAroundABodyOfSeveralColliders) {
  // A kinematic body of three children on two layers, a lone box and the player's capsule.
  GameObject* body = engine().createGameObject("Body");
  body->transform().setPosition({0, 1, 0});
  body->addComponent<Rigidbody>()->isKinematic = true;
  struct Child {
    const char* name;
    Vector3 local;
    Vector3 size;
    int layer;
  } children[] = {{"Left", {-3, 0, 0}, {1, 2, 1}, 0},
                  {"Right", {3, 0, 0}, {1, 2, 1}, 4},
                  {"Top", {0, 2, 0}, {2, 0.5f, 2}, 0}};
  for (const Child& c : children) {
    GameObject* go = engine().createGameObject(c.name);
    go->transform().setParent(&body->transform(), false);
    go->transform().setLocalPosition(c.local);
    go->setLayer(c.layer);
    go->addComponent<BoxCollider>()->size = c.size;
  }
  dynamicBox("Crate", {6, 0.5f, 6})->isKinematic = true;  // a body of one collider
  body->transform().setRotation(Quaternion::euler(0, 30, 0));
  trigger("Zone", {0, 1, 6}, {2, 2, 2});
  box("Lone", {-6, 1, -6}, {1, 1, 1});
  capsule({6, 0, -6});
  step();

  const int masks[] = {Physics::kAllLayers, LayerMask::getMask({"Default"}), 1 << 4, 0};
  const float radii[] = {0.25f, 1.0f, 2.5f};
  int hits = 0, checks = 0;
  for (int mask : masks)
    for (float r : radii)
      for (int x = -8; x <= 8; ++x)
        for (int z = -8; z <= 8; ++z)
          for (float y : {0.5f, 1.5f, 3.5f}) {
            const Vector3 p{x * 0.9f, y, z * 0.9f};
            const bool expected = !Physics::overlapSphere(p, r, mask).empty();
            ASSERT_EQ(Physics::checkSphere(p, r, mask), expected)
                << "probe (" << p.x << ", " << p.y << ", " << p.z << ") radius " << r << " mask " << mask;
            hits += expected;
            ++checks;
          }
  // Both answers occur often enough for the agreement to mean something.
  EXPECT_GT(hits, checks / 20);
  EXPECT_LT(hits, checks - checks / 20);
}

}  // namespace
}  // namespace engine::test
