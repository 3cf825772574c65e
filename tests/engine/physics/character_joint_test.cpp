/*
 * Tests CharacterJoint in two settings: tying the limbs of a ragdoll together, and holding a
 * single body to the world. makeRagdoll builds two kinematic capsules under a plain root; the
 * first test moves that root, releases both bodies to physics, then makes them kinematic again.
 * The fixture's step() advances the simulation, so the checks come after one or more steps.
 */
#include "physics_fixture.h"

namespace engine::test {
namespace {

using Ragdoll = PhysicsFixture;

// A two-limb ragdoll under an animated root: hips and a spine jointed to them.
struct Limbs {
  GameObject* root;
  Rigidbody* hips;
  Rigidbody* spine;
  CharacterJoint* joint;
};

Limbs makeRagdoll(Engine& e) {
  Limbs r{};
  r.root = e.createGameObject("Enemy");
  r.root->transform().setPosition({0, 1, 0});
  GameObject* hips = e.createGameObject("Hips");
  hips->transform().setParent(&r.root->transform(), false);
  auto* hc = hips->addComponent<CapsuleCollider>();
  hc->radius = 0.15f;
  hc->height = 0.5f;
  r.hips = hips->addComponent<Rigidbody>();
  r.hips->isKinematic = true;
  GameObject* spine = e.createGameObject("Spine");
  spine->transform().setParent(&hips->transform(), false);
  // The spine's origin sits 0.3 m above the hips, at world y 1 + 0.3 = 1.3. Its capsule is shifted
  // up by half its height, so it spans 1.3 to 1.9.
  spine->transform().setLocalPosition({0, 0.3f, 0});
  auto* sc = spine->addComponent<CapsuleCollider>();
  sc->radius = 0.15f;
  sc->height = 0.6f;
  sc->center = {0, 0.3f, 0};
  r.spine = spine->addComponent<Rigidbody>();
  r.spine->isKinematic = true;
  r.joint = spine->addComponent<CharacterJoint>();
  r.joint->connectedBody = r.hips;
  r.joint->axis = {0, 1, 0};
  r.joint->swingAxis = {1, 0, 0};
  return r;
}

TEST_F(Ragdoll, KinematicLimbsFollowTheAnimationThenFallAsOneBodyWhenReleased) {
  floor();
  Limbs r = makeRagdoll(engine());
  step();
  EXPECT_TRUE(r.joint->isConnected());

  // "Animation": the root walks 2 m; the kinematic limbs' bodies go with it.
  for (int i = 0; i < 20; ++i) {
    r.root->transform().setPosition(r.root->transform().position() + Vector3{0.1f, 0, 0});
    step();
  }
  // At y 1.4 the ray passes above the hips' capsule, which ends at 1 + 0.25 = 1.25, so of the two
  // limbs only the spine can be hit.
  RaycastHit hit;
  ASSERT_TRUE(Physics::raycast({2, 1.4f, -3}, {0, 0, 1}, hit, 10.0f));
  EXPECT_EQ(hit.rigidbody.get(), r.spine);
  EXPECT_NEAR(r.spine->transform().position().y, 1.3f, 1e-4f);

  // Death: every limb falls under physics and the joint keeps them together.
  r.hips->isKinematic = false;
  r.spine->isKinematic = false;
  step(150);
  EXPECT_TRUE(r.joint->isConnected());
  Vector3 hips = r.hips->transform().position();
  Vector3 spine = r.spine->transform().position();
  EXPECT_LT(hips.y, 0.5f);
  EXPECT_LT(spine.y, 0.6f);
  EXPECT_NEAR(Vector3::distance(hips, spine), 0.3f, 0.05f);
  EXPECT_NEAR(hips.x, 2.0f, 0.7f);

  // Back to kinematic: the limbs hold still where they lie.
  r.hips->isKinematic = true;
  r.spine->isKinematic = true;
  step();
  Vector3 held = r.spine->transform().position();
  step(20);
  EXPECT_EQ(r.spine->transform().position(), held);
}

TEST_F(Ragdoll, AJointWithoutAConnectedBodyHoldsItsLimbToTheWorld) {
  GameObject* lamp = box("Lamp", {0, 5, 0}, {0.2f, 0.6f, 0.2f});
  auto* rb = lamp->addComponent<Rigidbody>();
  auto* joint = lamp->addComponent<CharacterJoint>();
  // The anchor is the middle of the lamp's top face, 5.3 m up in the world. There is no floor
  // here, so only the joint can hold the lamp up through the 2 s of steps.
  joint->anchor = {0, 0.3f, 0};
  step(100);
  EXPECT_TRUE(joint->isConnected());
  EXPECT_GT(rb->transform().position().y, 4.5f);
  joint->setEnabled(false);
  step(50);
  EXPECT_FALSE(joint->isConnected());
  EXPECT_LT(rb->transform().position().y, 3.0f);
}

}  // namespace
}  // namespace engine::test
