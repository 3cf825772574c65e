/*
 * Tests the scene queries of Physics: rays, lines, sphere casts and overlaps, with their layer
 * masks, trigger handling and hit data. A typical test places a few shapes at known distances,
 * queries them and checks which object comes back and how far away it is. Many query without
 * calling step() first, because a collider has to be visible to queries as soon as it is added or
 * changed. The last test compares the engine's raycast with Bullet's own on a random scene, and
 * offSurface measures how exact the hit points are.
 */
#include "physics_fixture.h"

#include <algorithm>
#include <cmath>

namespace engine::test {
namespace {

using Queries = PhysicsFixture;

TEST_F(Queries, RaycastReportsTheFirstHitWithPointNormalDistanceAndObject) {
  box("Near", {0, 0, 5}, {2, 2, 2});
  box("Far", {0, 0, 10}, {2, 2, 2});
  RaycastHit hit;
  ASSERT_TRUE(Physics::raycast({0, 0, 0}, {0, 0, 1}, hit, 100.0f));
  EXPECT_EQ(hit.gameObject()->name(), "Near");
  // The box is centred at z = 5 with a half size of 1, so its near face is at 4. The normal points
  // back against the ray.
  EXPECT_NEAR(hit.distance, 4.0f, 1e-3f);
  EXPECT_NEAR(hit.point.z, 4.0f, 1e-3f);
  EXPECT_NEAR(hit.normal.z, -1.0f, 1e-3f);
  EXPECT_FALSE(hit.rigidbody);
  // With no body involved, transform() is that of the collider's own object. For a collider under
  // a Rigidbody it is the body's instead, as the child collider test shows.
  EXPECT_EQ(hit.transform(), &hit.gameObject()->transform());
}

TEST_F(Queries, RaycastRespectsMaximumDistanceAndIgnoresAZeroDirection) {
  box("Wall", {0, 0, 5}, {2, 2, 2});
  // The near face is at z = 4, so 3.9 falls short and 4.1 reaches it. The direction need not have
  // unit length, but a zero or NaN direction, or a NaN distance, has to give no hit.
  struct Case {
    float maxDistance;
    Vector3 direction;
    bool hits;
  } cases[] = {{3.9f, {0, 0, 1}, false},     {4.1f, {0, 0, 1}, true},  {Physics::kInfinity, {0, 0, 7}, true},
               {100.0f, {0, 0, 0}, false},   {0.0f, {0, 0, 1}, false}, {100.0f, {0, 0, -1}, false},
               {100.0f, {0, 0, NAN}, false}, {NAN, {0, 0, 1}, false}};
  for (const Case& c : cases)
    EXPECT_EQ(Physics::raycast({0, 0, 0}, c.direction, c.maxDistance), c.hits)
        << "max " << c.maxDistance << " dir z " << c.direction.z;
}

TEST_F(Queries, LayerMaskSkipsFilteredLayersAndTheDefaultSkipsIgnoreRaycast) {
  box("Ignored", {0, 0, 3}, {2, 2, 0.2f}, LayerMask::kIgnoreRaycastLayer);
  box("Water", {0, 0, 6}, {2, 2, 0.2f}, 4);
  box("Default", {0, 0, 9}, {2, 2, 0.2f}, 0);
  // Each mask should yield the nearest box that it lets through: layer 2 stands at z = 3, layer 4
  // at z = 6 and layer 0 at z = 9. A null name means no hit, which is what an empty mask gives.
  struct Case {
    int mask;
    const char* expected;
  } cases[] = {{Physics::kDefaultRaycastLayers, "Water"},
               {Physics::kAllLayers, "Ignored"},
               {LayerMask::getMask({"Default"}), "Default"},
               {LayerMask::getMask({"Water", "Default"}), "Water"},
               {0, nullptr}};
  for (const Case& c : cases) {
    RaycastHit hit;
    bool found = Physics::raycast({0, 0, 0}, {0, 0, 1}, hit, 50.0f, c.mask);
    // The null case must leave the loop here, since the name comparison below needs a real string.
    if (!c.expected) {
      EXPECT_FALSE(found);
      continue;
    }
    ASSERT_TRUE(found) << c.expected;
    EXPECT_EQ(hit.gameObject()->name(), c.expected);
  }
}

TEST_F(Queries, TriggersAreHitAccordingToTheInteractionAndTheGlobalSetting) {
  trigger("Zone", {0, 0, 3}, {2, 2, 2});
  box("Wall", {0, 0, 8}, {2, 2, 2});
  // Only UseGlobal follows the global setting; Ignore and Collide override it, as the last two
  // cases show by setting it the opposite way.
  struct Case {
    bool global;
    QueryTriggerInteraction q;
    const char* expected;
  } cases[] = {{true, QueryTriggerInteraction::UseGlobal, "Zone"},
               {false, QueryTriggerInteraction::UseGlobal, "Wall"},
               {true, QueryTriggerInteraction::Ignore, "Wall"},
               {false, QueryTriggerInteraction::Collide, "Zone"}};
  for (const Case& c : cases) {
    Physics::setQueriesHitTriggers(c.global);
    RaycastHit hit;
    ASSERT_TRUE(Physics::raycast({0, 0, 0}, {0, 0, 1}, hit, 50.0f, Physics::kAllLayers, c.q));
    EXPECT_EQ(hit.gameObject()->name(), c.expected)
        << "global " << c.global << " mode " << static_cast<int>(c.q);
    // The sphere lies within the zone and far from the wall, whose near face is at z = 7, so it
    // can only find the trigger. The std::string makes this a comparison of text rather than of
    // pointers.
    EXPECT_EQ(Physics::checkSphere({0, 0, 3}, 0.5f, Physics::kAllLayers, c.q),
              std::string(c.expected) == "Zone");
  }
}

TEST_F(Queries, ARayStartingInsideAColliderDoesNotHitIt) {
  // The player's camera sits inside the player's own capsule: shots must not hit it.
  box("Wall", {0, 0, 6}, {6, 6, 2});
  GameObject* shell = engine().createGameObject("Shell");
  // Several kinds of collider surround the origin together, since each may need its own test for a
  // ray that starts inside. The ray starts 0.3 m above the centre, within the box's half size of
  // 0.5 and the sphere's radius of 0.7.
  auto* cc = shell->addComponent<CharacterController>();
  cc->height = 3.0f;
  shell->addComponent<BoxCollider>()->size = {1, 1, 1};
  shell->addComponent<SphereCollider>()->radius = 0.7f;
  GameObject* limb = engine().createGameObject("Limb");
  limb->addComponent<CapsuleCollider>()->direction = 2;
  // Being kinematic keeps the limb from falling away from the ray's origin during the step.
  limb->addComponent<Rigidbody>()->isKinematic = true;
  step();
  for (Vector3 dir : {Vector3{0, 0, 1}, Vector3{0, 0.2f, 1}, Vector3{0.1f, -0.1f, 1}}) {
    RaycastHit hit;
    ASSERT_TRUE(Physics::raycast({0, 0.3f, 0}, dir, hit, 20.0f));
    EXPECT_EQ(hit.gameObject()->name(), "Wall");
    // A single entry proves that none of the surrounding colliders is listed behind the wall
    // either.
    EXPECT_EQ(Physics::raycastAll({0, 0.3f, 0}, dir, 20.0f).size(), 1u);
  }
}

TEST_F(Queries, RaycastAllListsEveryColliderNearestFirstAndLinecastStopsAtItsEnd) {
  box("A", {0, 0, 3}, {2, 2, 0.5f});
  box("B", {0, 0, 6}, {2, 2, 0.5f});
  box("C", {0, 0, 9}, {2, 2, 0.5f});
  // The boxes' near faces are at 2.75, 5.75 and 8.75, so an 8 m ray reaches A and B but not C.
  auto hits = Physics::raycastAll({0, 0, 0}, {0, 0, 1}, 8.0f);
  ASSERT_EQ(hits.size(), 2u);
  EXPECT_EQ(hits[0].gameObject()->name(), "A");
  EXPECT_EQ(hits[1].gameObject()->name(), "B");
  EXPECT_LT(hits[0].distance, hits[1].distance);
  RaycastHit hit;
  EXPECT_FALSE(Physics::linecast({0, 0, 0}, {0, 0, 2.5f}, hit));
  // Run backwards from z = 10, the line meets C's far face at 9.25 first, so the order of the two
  // end points decides which box is reported.
  ASSERT_TRUE(Physics::linecast({0, 0, 10}, {0, 0, 0}, hit));
  EXPECT_EQ(hit.gameObject()->name(), "C");
}

TEST_F(Queries, AHitOnAChildColliderNamesThatChildAndItsBody) {
  GameObject* enemy = engine().createGameObject("Enemy");
  enemy->transform().setPosition({0, 0, 5});
  auto* rb = enemy->addComponent<Rigidbody>();
  rb->isKinematic = true;
  GameObject* head = engine().createGameObject("Head");
  head->transform().setParent(&enemy->transform(), false);
  head->transform().setLocalPosition({0, 1, 0});
  head->addComponent<SphereCollider>()->radius = 0.3f;
  GameObject* chest = engine().createGameObject("Chest");
  chest->transform().setParent(&enemy->transform(), false);
  // The chest reaches only 0.4 m above the enemy's origin while the head is centred 1 m above it,
  // so a ray at y = 1 can meet the head alone.
  chest->addComponent<BoxCollider>()->size = {0.6f, 0.8f, 0.4f};
  step();
  RaycastHit hit;
  ASSERT_TRUE(Physics::raycast({0, 1, 0}, {0, 0, 1}, hit, 20.0f));
  EXPECT_EQ(hit.gameObject(), head);
  EXPECT_EQ(hit.rigidbody.get(), rb);
  // The collider's object is the head, but transform() belongs to the object that carries the
  // body.
  EXPECT_EQ(hit.transform(), &enemy->transform());
  ASSERT_TRUE(Physics::raycast({0, 0, 0}, {0, 0, 1}, hit, 20.0f));
  EXPECT_EQ(hit.gameObject(), chest);
  // The head alone on a layer the ray skips: the ray passes over the chest and misses.
  head->setLayer(LayerMask::kIgnoreRaycastLayer);
  EXPECT_FALSE(Physics::raycast({0, 1, 0}, {0, 0, 1}, hit, 20.0f));
}

TEST_F(Queries, AKeptHitForgetsAColliderThatWasDestroyed) {
  GameObject* wall = box("Wall", {0, 0, 5}, {2, 2, 2});
  RaycastHit hit;
  ASSERT_TRUE(Physics::raycast({0, 0, 0}, {0, 0, 1}, hit, 20.0f));
  engine().destroy(wall);
  step();
  // The hit outlives the wall, so its collider reference has to turn empty instead of dangling,
  // and gameObject() has to cope with that by returning null.
  EXPECT_FALSE(hit.collider);
  EXPECT_EQ(hit.gameObject(), nullptr);
  EXPECT_FALSE(Physics::raycast({0, 0, 0}, {0, 0, 1}, 20.0f));
}

TEST_F(Queries, SphereCastFindsWhatARayMissesAndSkipsWhatItStartsInside) {
  box("Post", {0.6f, 0, 5}, {0.4f, 4, 0.4f});
  box("Around", {0, 0, 0}, {1, 1, 1});  // the sphere starts inside it
  // The ray starts at z = 0.6, just outside Around, and runs along x = 0, while the post begins at
  // x = 0.4.
  EXPECT_FALSE(Physics::raycast({0, 0, 0.6f}, {0, 0, 1}, 20.0f));
  RaycastHit hit;
  ASSERT_TRUE(Physics::sphereCast({0, 0, 0}, 0.5f, {0, 0, 1}, hit, 20.0f));
  EXPECT_EQ(hit.gameObject()->name(), "Post");
  // The 0.5 m sphere touches the post's edge at x = 0.4, z = 4.8. Its centre is then sqrt(0.25 -
  // 0.16) = 0.3 m short of that, so the distance travelled is about 4.5 while the contact point is
  // at 4.8.
  EXPECT_NEAR(hit.point.z, 4.8f, 0.05f);
  EXPECT_GT(hit.distance, 4.0f);
  EXPECT_LT(hit.distance, 4.8f);
  EXPECT_FALSE(Physics::sphereCast({0, 0, 0}, 0.5f, {0, 0, 1}, hit, 3.0f));
}

TEST_F(Queries, SphereCastDownFromACapsuleCentreFindsTheGroundNotTheCapsule) {
  floor();
  CharacterController* cc = capsule({0, 0, 0});
  step();
  RaycastHit hit;
  Vector3 from = cc->transform().position();
  // The cast starts at the capsule's centre, 0.9 m plus the skin width above the floor, so a
  // sphere of radius 0.4 touches down after 0.5 m plus the skin. That is within the 0.9 m allowed,
  // provided the capsule around the start is skipped.
  ASSERT_TRUE(Physics::sphereCast(from, cc->radius, Vector3::down(), hit, cc->height * 0.5f,
                                  Physics::kAllLayers, QueryTriggerInteraction::Ignore));
  EXPECT_EQ(hit.gameObject()->name(), "Floor");
  EXPECT_NEAR(hit.normal.y, 1.0f, 1e-3f);
}

TEST_F(Queries, OverlapSphereFindsEveryColliderReachingIntoItOnce) {
  box("Inside", {1, 0, 0}, {0.5f, 0.5f, 0.5f});
  box("ReachesIn", {5.2f, 0, 0}, {1, 1, 1});    // its near face is at 4.7
  box("JustOutside", {0, 0, 5.6f}, {1, 1, 1});  // its near face is at 5.1
  trigger("Zone", {-1, 0, 0}, {1, 1, 1});
  box("Hidden", {0, 1, 0}, {0.5f, 0.5f, 0.5f}, LayerMask::kIgnoreRaycastLayer);
  GameObject* walls = engine().createGameObject("Walls");
  // Two triangles form one wall, and the sphere reaches both. The collider must still be listed
  // once.
  walls->addComponent<MeshCollider>()->setTriangles({{-3, -1, 2}, {3, -1, 2}, {3, 1, 2}, {-3, 1, 2}},
                                                    {0, 1, 2, 0, 2, 3});

  // Sorting makes the comparison independent of the order in which colliders are found, yet keeps
  // duplicates visible.
  auto names = [](const std::vector<Collider*>& cs) {
    std::vector<std::string> n;
    for (Collider* c : cs) n.push_back(c->gameObject().name());
    std::sort(n.begin(), n.end());
    return n;
  };
  // With no mask or mode given, the overlap includes triggers and the layer that raycasts skip by
  // default. The second call filters out both.
  EXPECT_EQ(names(Physics::overlapSphere({0, 0, 0}, 5.0f)),
            (std::vector<std::string>{"Hidden", "Inside", "ReachesIn", "Walls", "Zone"}));
  EXPECT_EQ(names(Physics::overlapSphere({0, 0, 0}, 5.0f, Physics::kDefaultRaycastLayers,
                                         QueryTriggerInteraction::Ignore)),
            (std::vector<std::string>{"Inside", "ReachesIn", "Walls"}));
  EXPECT_FALSE(Physics::checkSphere({0, 0, -10}, 1.0f));
}

// No step() is called in this test: each change has to reach the next query without waiting for a
// physics step.
TEST_F(Queries, CollidersAddedOrChangedThisFrameAreSeenAtOnce) {
  GameObject* wall = box("Wall", {0, 0, 5}, {1, 1, 1});
  EXPECT_TRUE(Physics::raycast({0, 0, 0}, {0, 0, 1}, 20.0f));
  wall->getComponent<BoxCollider>()->setEnabled(false);
  EXPECT_FALSE(Physics::raycast({0, 0, 0}, {0, 0, 1}, 20.0f));
  wall->getComponent<BoxCollider>()->setEnabled(true);
  wall->getComponent<BoxCollider>()->size = {1, 1, 6};
  RaycastHit hit;
  ASSERT_TRUE(Physics::raycast({0, 0, 0}, {0, 0, 1}, hit, 20.0f));
  // Now 6 m deep around z = 5, the box has its near face at 5 - 3 = 2.
  EXPECT_NEAR(hit.distance, 2.0f, 1e-3f);
}

TEST_F(Queries, AMeshColliderBlocksRaysFromBothSidesAndBadTrianglesLeaveItEmpty) {
  GameObject* go = engine().createGameObject("Maze");
  go->transform().setPosition({0, 0, 4});
  auto* mesh = go->addComponent<MeshCollider>();
  mesh->setTriangles({{-1, -1, 0}, {1, -1, 0}, {1, 1, 0}, {-1, 1, 0}}, {0, 1, 2, 0, 2, 3});
  step();
  RaycastHit hit;
  ASSERT_TRUE(Physics::raycast({0, 0, 0}, {0, 0, 1}, hit, 20.0f));
  EXPECT_NEAR(hit.distance, 4.0f, 1e-3f);
  ASSERT_TRUE(Physics::raycast({0, 0, 8}, {0, 0, -1}, hit, 20.0f));
  EXPECT_NEAR(hit.distance, 4.0f, 1e-3f);

  LogCapture log;
  // Index 2 has no vertex to refer to. The bad data must not leave the earlier quad in place, so
  // the mesh ends up empty and the ray at the end passes through.
  mesh->setTriangles({{0, 0, 0}, {1, 0, 0}}, {0, 1, 2});
  EXPECT_EQ(log.countLevel(LogLevel::Error), 1);
  EXPECT_EQ(mesh->triangleCount(), 0u);
  step();
  EXPECT_FALSE(Physics::raycast({0, 0, 0}, {0, 0, 1}, 20.0f));
}

TEST(PhysicsWithoutWorld, QueriesLogAnErrorAndFindNothing) {
  Engine e(EngineConfig{.headless = true});
  LogCapture log;
  RaycastHit hit;
  EXPECT_FALSE(Physics::raycast({0, 0, 0}, {0, 0, 1}, hit, 10.0f));
  EXPECT_TRUE(Physics::overlapSphere({0, 0, 0}, 1.0f).empty());
  // Two queries ran but only one error is expected, so the message is not repeated for each call.
  EXPECT_EQ(log.countLevel(LogLevel::Error), 1);
}

}  // namespace
}  // namespace engine::test

// The engine walks Bullet's broadphase itself (pruning, analytic boxes and spheres); it must find
// what Bullet's own exact (GJK) ray test finds. Bullet rounds box edges by the collision margin
// (up to 4 cm) where the engine hits the exact box, so distances agree within that margin and the
// engine's point must lie exactly on the shape's surface.
#include "engine/physics/world_impl.h"

#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>

#include <random>

namespace engine::test {
namespace {

// How far `point` is from the surface of the shape of `c` (boxes and spheres), in metres.
float offSurface(const Collider& c, const Vector3& point) {
  const Transform& t = c.transform();
  Vector3 scale = t.lossyScale();
  if (auto* s = dynamic_cast<const SphereCollider*>(&c)) {
    // A sphere cannot be stretched, so it takes the largest axis scale. A scale of (1, 2, 3) makes
    // a radius of 0.5 into 1.5.
    float r = s->radius * std::max({std::fabs(scale.x), std::fabs(scale.y), std::fabs(scale.z)});
    return std::fabs(Vector3::distance(point, t.transformPoint(s->center)) - r);
  }
  auto* b = dynamic_cast<const BoxCollider*>(&c);
  // Other shapes, such as capsules, give 0, so the caller's surface check bears on boxes and
  // spheres only.
  if (!b) return 0.0f;
  // Rotation and translation are undone but scale is not, so lengths stay in metres. The centre
  // and half size are scaled below to match.
  Vector3 local = t.rotation().inverse() * (point - t.position());  // unscaled local
  Vector3 centre = Vector3::scale(b->center, scale);
  Vector3 half = Vector3::scale(b->size, scale) * 0.5f;
  float worst = -1e9f;  // signed distance to the box: 0 on its surface
  // The axis that sticks out furthest decides. With half sizes of 1 and the box centred at zero,
  // (1, 0.2, 0) gives max(0, -0.8, -1) = 0, on the surface, and (0.5, 0, 0) gives -0.5, inside.
  for (int i = 0; i < 3; ++i) worst = std::max(worst, std::fabs(local[i] - centre[i]) - std::fabs(half[i]));
  return std::fabs(worst);
}

TEST_F(Queries, RaycastAgreesWithBulletsOwnRayTestAndHitsTheExactSurface) {
  // The fixed seed repeats the same scene and rays on each run, so a failing ray number can be
  // looked up again.
  std::mt19937 rng(11);
  std::uniform_real_distribution<float> pos(-20.0f, 20.0f), size(0.2f, 3.0f), angle(0.0f, 360.0f),
      unit(-1.0f, 1.0f);
  for (int i = 0; i < 150; ++i) {
    GameObject* go = engine().createGameObject("Shape" + std::to_string(i));
    go->transform().setPosition({pos(rng), pos(rng) * 0.2f, pos(rng)});
    go->transform().setRotation(Quaternion::euler(angle(rng), angle(rng), angle(rng)));
    switch (i % 4) {
      case 0:
        go->addComponent<BoxCollider>()->size = {size(rng), size(rng), size(rng)};
        break;
      case 1:
        go->addComponent<SphereCollider>()->radius = size(rng) * 0.5f;
        break;
      case 2: {
        auto* c = go->addComponent<CapsuleCollider>();
        c->radius = size(rng) * 0.3f;
        c->height = size(rng) * 2.0f;
        // This case sees i = 2, 6, 10 and so on, for which i % 3 runs through 2, 0, 1, so all
        // three capsule axes occur.
        c->direction = i % 3;
        break;
      }
      default: {
        // Uneven scale together with an offset centre checks that both are applied in the right
        // order under rotation.
        go->transform().setLocalScale({size(rng), size(rng), size(rng)});
        auto* b = go->addComponent<BoxCollider>();
        b->size = {size(rng), size(rng), size(rng)};
        b->center = {unit(rng), unit(rng), unit(rng)};
        break;
      }
    }
  }
  step();
  auto& bullet = world().impl().world;
  int compared = 0, hits = 0;
  for (int i = 0; i < 600; ++i) {
    Vector3 origin{pos(rng), pos(rng) * 0.2f, pos(rng)};
    // The engine ignores colliders that a ray starts inside, so such origins would not make a fair
    // comparison with Bullet.
    if (Physics::checkSphere(origin, 0.05f, Physics::kAllLayers)) continue;  // inside or on something
    Vector3 dir = Vector3{unit(rng), unit(rng) * 0.3f, unit(rng)}.normalized();
    if (dir == Vector3{}) continue;
    RaycastHit hit;
    bool found = Physics::raycast(origin, dir, hit, 30.0f, Physics::kAllLayers);
    btVector3 from = physics_detail::toBt(origin), to = physics_detail::toBt(origin + dir * 30.0f);
    btCollisionWorld::ClosestRayResultCallback raw(from, to);
    raw.m_collisionFilterGroup = physics_detail::kQuery;
    // The flag selects Bullet's GJK convex cast in place of its default ray test for convex
    // shapes.
    raw.m_flags = btTriangleRaycastCallback::kF_UseGjkConvexCastRaytest;
    bullet.rayTest(from, to, raw);
    ++compared;
    // Bullet reports a fraction of the whole segment, which is 30 m long: 0.5 means 15 m.
    float rawDistance = raw.m_closestHitFraction * 30.0f;
    if (found != raw.hasHit()) {
      // Only a graze of a rounded box edge may tell them apart.
      float d = found ? hit.distance : rawDistance;
      // A disagreement is accepted only if a 5 cm sphere sent along the same ray touches something
      // by about the distance at which one of the two tests hit.
      RaycastHit other;
      EXPECT_TRUE(Physics::sphereCast(origin, 0.05f, dir, other, d + 0.1f, Physics::kAllLayers))
          << "ray " << i;
      continue;
    }
    if (!found) continue;
    ++hits;
    Collider* rawCollider = physics_detail::resolveCollider(raw.m_collisionObject, -1);
    // The same collider, or two within the margin of each other along the ray.
    EXPECT_NEAR(hit.distance, rawDistance, 0.05f) << "ray " << i << " engine " << hit.gameObject()->name()
                                                  << " bullet " << rawCollider->gameObject().name();
    EXPECT_LT(offSurface(*hit.collider, hit.point), 2e-3f) << "ray " << i << " " << hit.gameObject()->name();
    EXPECT_LT(Vector3::dot(hit.normal, dir), 0.0f) << "ray " << i;
    EXPECT_NEAR(hit.normal.magnitude(), 1.0f, 1e-4f);
    EXPECT_NEAR(Vector3::distance(hit.point, origin), hit.distance, 1e-3f);
  }
  // These floors keep the test from passing idly: more than 400 of the 600 rays must be compared,
  // and more than 100 must hit in both tests.
  EXPECT_GT(compared, 400);
  EXPECT_GT(hits, 100);
}

}  // namespace
}  // namespace engine::test
