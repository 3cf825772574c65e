/*
 * Checks how rigid bodies react to gravity, forces, blasts, drag and changes made from outside the
 * simulation. The tests build a small scene with the fixture's helpers, advance it with step(),
 * then read velocities and transforms back or cast rays to see where the colliders really are.
 * Forces and transform writes take effect in the next step, so the order of set-up, step and check
 * matters. Expected numbers are worked out by hand from a 0.02 s step, and the tolerances leave
 * room for the error of stepwise integration.
 */
#include "physics_fixture.h"

#include <algorithm>
#include <cmath>

namespace engine::test {
namespace {

using RigidbodyTest = PhysicsFixture;

TEST_F(RigidbodyTest, ADynamicBodyFallsAndWritesItsPoseBackToTheTransform) {
  floor();
  Rigidbody* rb = dynamicBox("Crate", {0, 5, 0});
  // 25 steps of 0.02 s. The exact fall is 1.23 m, while adding up velocity step by step gives
  // about 1.28 m, which is why the tolerance is 0.1.
  step(25);  // half a second of free fall
  EXPECT_NEAR(rb->transform().position().y, 5.0f - 0.5f * 9.81f * 0.25f, 0.1f);
  EXPECT_LT(rb->velocity().y, -4.0f);
  step(150);
  // The centre of a box 1 m high rests half a metre above a floor at height 0.
  EXPECT_NEAR(rb->transform().position().y, 0.5f, 0.03f);
  EXPECT_NEAR(rb->velocity().magnitude(), 0.0f, 0.05f);
}

TEST_F(RigidbodyTest, ForceModesChangeTheVelocityAsTheirUnitsSay) {
  struct Case {
    ForceMode mode;
    // Force gives 10 / 2 * 0.02 = 0.1 m/s and Acceleration 0.2, as it ignores the mass; Impulse
    // gives 5 and VelocityChange 10, as neither is scaled by the step.
    float expected;  // velocity change of a 2 kg body pushed by 10 for one 0.02 s step
  } cases[] = {{ForceMode::Force, 10.0f / 2 * kStep},
               {ForceMode::Acceleration, 10.0f * kStep},
               {ForceMode::Impulse, 10.0f / 2},
               {ForceMode::VelocityChange, 10.0f}};
  for (const Case& c : cases) {
    Rigidbody* rb = dynamicBox("Body", {0, 0, 0});
    rb->mass = 2.0f;
    rb->useGravity = false;
    step();
    rb->addForce({10, 0, 0}, c.mode);
    EXPECT_EQ(rb->velocity().x, 0.0f) << "forces wait for the next step";
    step();
    EXPECT_NEAR(rb->velocity().x, c.expected, 1e-3f) << static_cast<int>(c.mode);
    // A force that was not cleared after its step would double the speed here.
    step();
    EXPECT_NEAR(rb->velocity().x, c.expected, 1e-3f) << "a force lasts one step only";
    // The next case puts its body at the same place, so this one has to be gone first or the two
    // would collide.
    engine().destroyImmediate(&rb->gameObject());
  }
}

TEST_F(RigidbodyTest, ExplosionForceFallsOffLinearlyToNothingAtTheRadius) {
  struct Case {
    float distance;
    // The push is 8 * (1 - distance / 4): 6 at 1 m, 2 at 3 m, and nothing at 4.5 m, beyond the
    // radius. These figures hold for a mass of 1 and a distance measured to the body's centre, not
    // to its surface.
    float expectedSpeed;  // 8 N s at the centre, radius 4
  } cases[] = {{1.0f, 6.0f}, {3.0f, 2.0f}, {4.5f, 0.0f}};
  std::vector<Rigidbody*> bodies;
  for (size_t i = 0; i < std::size(cases); ++i) {
    float angle = static_cast<float>(i) * 2.0f;  // spread them round the centre
    Rigidbody* rb =
        dynamicBox("Body", {std::cos(angle) * cases[i].distance, 0, std::sin(angle) * cases[i].distance},
                   {0.2f, 0.2f, 0.2f});
    rb->useGravity = false;
    bodies.push_back(rb);
  }
  step();
  for (Rigidbody* rb : bodies) rb->addExplosionForce(8.0f, {0, 0, 0}, 4.0f, 0.0f, ForceMode::Impulse);
  step();
  for (size_t i = 0; i < bodies.size(); ++i) {
    Vector3 v = bodies[i]->velocity();
    EXPECT_NEAR(v.magnitude(), cases[i].expectedSpeed, 0.02f) << "at " << cases[i].distance;
    // A body that was not pushed has no direction to compare, so only the speed is checked for it.
    if (cases[i].expectedSpeed > 0) {
      Vector3 away = bodies[i]->transform().position().normalized();
      EXPECT_GT(Vector3::dot(v.normalized(), away), 0.999f);
      EXPECT_NEAR(v.y, 0.0f, 1e-3f);
    }
  }
}

// The body sits at the same height as the blast, where a modifier of 0 gives no vertical speed, as
// the test above shows. Any rise here therefore comes from the fourth argument, 1.0.
TEST_F(RigidbodyTest, AnUpwardsModifierLiftsWhatTheBlastPushes) {
  Rigidbody* rb = dynamicBox("Body", {2, 0, 0}, {0.2f, 0.2f, 0.2f});
  rb->useGravity = false;
  rb->addExplosionForce(8.0f, {0, 0, 0}, 5.0f, 1.0f, ForceMode::Impulse);
  step();
  EXPECT_GT(rb->velocity().y, 0.5f);
  EXPECT_GT(rb->velocity().x, 0.5f);
}

TEST_F(RigidbodyTest, AKinematicBodyFollowsItsTransformAndPushesLooseBodies) {
  floor();
  Rigidbody* pusher = dynamicBox("Pusher", {-3, 0.5f, 0});
  pusher->isKinematic = true;
  Rigidbody* crate = dynamicBox("Crate", {0, 0.5f, 0});
  step(10);
  for (int i = 0; i < 60; ++i) {
    // Driven like an animation would: the transform moves, physics follows.
    pusher->transform().setPosition(pusher->transform().position() + Vector3{0.05f, 0, 0});
    step();
  }
  // 60 moves of 0.05 m bring the pusher from -3 to 0, and neither the crate nor the solver may
  // hold it back.
  EXPECT_NEAR(pusher->transform().position().x, 0.0f, 1e-4f);
  // With the pusher's leading face at 0.5, a crate half a metre deep from centre to face ends near
  // 1.0 or further; 0.8 leaves some slack.
  EXPECT_GT(crate->transform().position().x, 0.8f);
  RaycastHit hit;
  // The ray shows that the collider moved along with the transform, since it started 3 m away from
  // this spot.
  ASSERT_TRUE(Physics::raycast({0, 3, 0}, Vector3::down(), hit, 5.0f));
  EXPECT_EQ(hit.gameObject(), &pusher->gameObject());
  EXPECT_EQ(hit.rigidbody.get(), pusher);
}

TEST_F(RigidbodyTest, ForcesDoNothingToAKinematicBodyUntilItIsReleased) {
  Rigidbody* rb = dynamicBox("Body", {0, 5, 0});
  rb->isKinematic = true;
  // The impulse must be dropped, not stored: if it were applied on release, the body would shoot
  // upwards and the last check would fail.
  rb->addForce({0, 100, 0}, ForceMode::Impulse);
  step(10);
  EXPECT_EQ(rb->transform().position().y, 5.0f);
  rb->isKinematic = false;
  step(10);
  EXPECT_LT(rb->transform().position().y, 5.0f);
}

TEST_F(RigidbodyTest, MovingADynamicBodysTransformTeleportsIt) {
  Rigidbody* rb = dynamicBox("Body", {0, 0, 0});
  rb->useGravity = false;
  step();
  // Without this rule the next step would write the simulated pose over the new position and put
  // the body back at the origin.
  rb->transform().setPosition({7, 1, 2});
  step();
  EXPECT_NEAR(rb->transform().position().x, 7.0f, 1e-4f);
  RaycastHit hit;
  ASSERT_TRUE(Physics::raycast({7, 5, 2}, Vector3::down(), hit, 10.0f));
  EXPECT_EQ(hit.rigidbody.get(), rb);
}

TEST_F(RigidbodyTest, AForceOffTheCentreSpinsTheBodyUnlessRotationIsFrozen) {
  for (bool frozen : {false, true}) {
    Rigidbody* rb = dynamicBox("Body", {0, 0, 0});
    rb->useGravity = false;
    rb->setFreezeRotation(frozen);
    step();
    // The push along z acts half a metre out along x, so the torque is about the y axis. Its sign
    // is negative, hence the absolute value below.
    rb->addForceAtPosition({0, 0, 10}, {0.5f, 0, 0}, ForceMode::Impulse);
    step(5);
    if (frozen)
      EXPECT_EQ(rb->angularVelocity().magnitude(), 0.0f);
    else
      EXPECT_GT(std::fabs(rb->angularVelocity().y), 1.0f);
    // Freezing rotation takes away the spin only; the centre gains the same 10 m/s either way.
    EXPECT_NEAR(rb->velocity().z, 10.0f, 1e-3f);
    engine().destroyImmediate(&rb->gameObject());
  }
}

TEST_F(RigidbodyTest, DragSlowsABodyDown) {
  Rigidbody* slow = dynamicBox("Slow", {0, 0, 0});
  Rigidbody* free = dynamicBox("Free", {0, 0, 5});
  for (Rigidbody* rb : {slow, free}) {
    rb->useGravity = false;
    rb->setVelocity({10, 0, 0});
  }
  slow->drag = 2.0f;
  step(50);  // one second
  EXPECT_NEAR(free->velocity().x, 10.0f, 1e-3f);
  // About 1 / (1 + 2 dt) per step: 10 * 0.961^50 is about 1.4 m/s.
  EXPECT_NEAR(slow->velocity().x, 10.0f * std::pow(1.0f / (1.0f + 2.0f * kStep), 50.0f), 0.1f);
}

TEST_F(RigidbodyTest, CollidersJoinABodyAddedAfterThemAndLeaveItWhenItGoes) {
  GameObject* go = box("Thing", {0, 5, 0}, {1, 1, 1});
  step();
  EXPECT_EQ(go->getComponent<BoxCollider>()->attachedRigidbody(), nullptr);
  auto* rb = go->addComponent<Rigidbody>();
  // The collider is attached as soon as the component is added, with no step in between.
  EXPECT_EQ(go->getComponent<BoxCollider>()->attachedRigidbody(), rb);
  step(10);
  float fallen = go->transform().position().y;
  EXPECT_LT(fallen, 5.0f);
  // Only the component goes; the object and its collider stay, and the ray at the end still finds
  // them in the world.
  engine().destroyImmediate(rb);
  EXPECT_EQ(go->getComponent<BoxCollider>()->attachedRigidbody(), nullptr);
  step(10);
  // Exact equality is right here, because nothing moves the object once it has no body.
  EXPECT_EQ(go->transform().position().y, fallen);
  EXPECT_TRUE(Physics::raycast({0, 10, 0}, Vector3::down(), 20.0f));
}

// A labyrinth's floors and walls are triangle meshes with no thickness. A small body thrown at
// them (a grenade: one sphere, given its speed before its first step, as a throw does) moves
// several of its own sizes in a step; it must land on the floor and bounce off the wall.
TEST_F(RigidbodyTest, SmallFastBodiesNeitherFallThroughAThinFloorNorPassAThinWall) {
  struct Case {
    const char* what;
    Vector3 velocity;
  };
  const Case cases[] = {{"dropped", {0, 0, 0}},
                        {"lobbed", {0, 1, 1}},
                        {"thrown hard at the floor", {0, -20, 6}},
                        {"thrown hard at the wall", {0, 2, 30}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Every case builds its own floor, wall and grenade, so the scene of the previous one is
    // cleared first.
    reset();
    engine().createGameObject("Floor")->addComponent<MeshCollider>()->setTriangles(
        {{-30, 0, -30}, {30, 0, -30}, {30, 0, 30}, {-30, 0, 30}}, {0, 2, 1, 0, 3, 2});
    engine().createGameObject("Wall")->addComponent<MeshCollider>()->setTriangles(
        {{-30, 0, 4}, {30, 0, 4}, {30, 4, 4}, {-30, 4, 4}}, {0, 1, 2, 0, 2, 3});
    GameObject* grenade = sphere("Grenade", {0, 1.4f, 0}, 0.07f);
    auto* body = grenade->addComponent<Rigidbody>();
    body->mass = 0.4f;
    // VelocityChange ignores the mass, so the vector is the starting velocity itself. At 30 m/s
    // the grenade covers 0.6 m in a step, over four times its diameter of 0.14 m.
    body->addForce(c.velocity, ForceMode::VelocityChange);
    // Both start values lie outside the path, so the first step replaces them.
    float lowest = 10.0f, farthest = -10.0f;
    for (int i = 0; i < 150; ++i) {
      step();
      lowest = std::min(lowest, grenade->transform().position().y);
      farthest = std::max(farthest, grenade->transform().position().z);
    }
    // The extremes are kept over the whole flight, so a body that passed through and came back is
    // still caught.
    EXPECT_GT(lowest, 0.0f) << "it went through the floor";
    EXPECT_LT(farthest, 4.0f) << "it went through the wall";
    EXPECT_NEAR(grenade->transform().position().y, 0.07f, 0.01f) << "it does not rest on the floor";
  }
}

}  // namespace
}  // namespace engine::test
