/*
 * Tests the character controller against floors, slopes, ledges, walls, triggers and loose bodies.
 * Each test builds a small scene with the fixture's helpers, places a capsule and drives it,
 * either through Walker or by calling move or simpleMove directly. Walker moves only the
 * controller, while step() advances the physics world, so tests in which bodies or triggers must
 * react call both in each pass. Expected positions follow from the box faces and the capsule's 0.4
 * m radius, with a small margin for its skin.
 */
#include "physics_fixture.h"

#include <algorithm>
#include <cmath>

namespace engine::test {
namespace {

using Capsule = PhysicsFixture;

constexpr float kWalk = 5.0f;  // m/s
constexpr float kStickToGround = 10.0f;

// One physics step of walking the way the player's controller does: a horizontal speed plus a
// downward push while grounded, gravity while airborne.
struct Walker {
  // The vertical speed lives in fall between steps, so each run needs its own Walker.
  CharacterController* cc;
  float fall = 0.0f;
  CollisionFlags stepOnce(const Vector3& horizontalVelocity, float dt) {
    // Uses the grounded state left by the previous move, so a landing changes the speed one step
    // later. Resetting to a fixed push keeps the fall speed from building up while standing.
    if (cc->isGrounded())
      fall = -kStickToGround;
    else
      fall += -9.81f * dt;
    // move() takes a displacement, hence the multiplication by dt.
    return cc->move(Vector3{horizontalVelocity.x, fall, horizontalVelocity.z} * dt);
  }
};

// The transform is at the capsule's centre; the feet are half its height, 0.9 m, plus the skin
// below, so a capsule resting on a floor at y = 0 gives about 0.
float feetOf(const CharacterController* cc) { return cc->transform().position().y - 0.9f - cc->skinWidth; }

TEST_F(Capsule, StandsAndWalksOnAFlatFloorWithoutJitter) {
  floor();
  CharacterController* cc = capsule({0, 0, 0});
  step();
  Walker w{cc};
  // Every later step is compared with this one height, so slow drift fails as well as a sudden
  // jump.
  const float restY = cc->transform().position().y;
  for (int i = 0; i < 100; ++i) {
    // The first 50 steps stand still and the last 50 walk, which is why the distance checked below
    // counts only 50.
    Vector3 v = i < 50 ? Vector3{0, 0, 0} : Vector3{kWalk, 0, 0};
    CollisionFlags f = w.stepOnce(v, kStep);
    ASSERT_TRUE(cc->isGrounded()) << "step " << i;
    // Exactly Below: an added side contact would mean that the flat floor was taken for a wall.
    EXPECT_EQ(f, CollisionFlags::Below);
    EXPECT_NEAR(cc->transform().position().y, restY, 1e-4f) << "step " << i;
  }
  EXPECT_NEAR(cc->transform().position().x, 50 * kWalk * kStep, 1e-3f);
  EXPECT_NEAR(cc->velocity().x, kWalk, 1e-2f);
  EXPECT_NEAR(cc->velocity().y, 0.0f, 1e-2f);
}

// The level builder makes floors and walls as triangle meshes of many small quads: the capsule
// must not catch or bob on the seams between triangles.
TEST_F(Capsule, WalksSmoothlyOverATriangleMeshFloorAndAlongAMeshWall) {
  std::vector<Vector3> v;
  std::vector<uint32_t> idx;
  // Each quad adds four vertices of its own and splits along the a-c diagonal, so neighbouring
  // quads share positions but no indices, and the mesh is full of seams.
  auto quad = [&](Vector3 a, Vector3 b, Vector3 c, Vector3 d) {
    uint32_t base = static_cast<uint32_t>(v.size());
    v.insert(v.end(), {a, b, c, d});
    idx.insert(idx.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
  };
  for (int x = -10; x < 10; ++x)
    for (int z = -10; z < 10; ++z) {
      float fx = static_cast<float>(x), fz = static_cast<float>(z);
      quad({fx, 0, fz}, {fx, 0, fz + 1}, {fx + 1, 0, fz + 1}, {fx + 1, 0, fz});
    }
  for (int z = -10; z < 10; ++z)  // a wall at x = 2, facing -x
    for (int y = 0; y < 3; ++y) {
      float fz = static_cast<float>(z), fy = static_cast<float>(y);
      quad({2, fy, fz}, {2, fy + 1, fz}, {2, fy + 1, fz + 1}, {2, fy, fz + 1});
    }
  GameObject* level = engine().createGameObject("Level");
  level->addComponent<MeshCollider>()->setTriangles(v, idx);
  CharacterController* cc = capsule({0.3f, 0, -8});
  step();
  Walker w{cc};
  const float restY = cc->transform().position().y;
  for (int i = 0; i < 120; ++i) {
    // Diagonally into the wall, then along it.
    w.stepOnce(Vector3{0.5f, 0, 1}.normalized() * kWalk, kStep);
    ASSERT_TRUE(cc->isGrounded()) << "step " << i;
    ASSERT_NEAR(cc->transform().position().y, restY, 2e-3f) << "step " << i;
  }
  // Getting from z = -8 past 2 shows that contact with the wall does not brake the run along it.
  EXPECT_GT(cc->transform().position().z, 2.0f);
  // The wall face is at x = 2 and the radius is 0.4, so the centre must end between 1.5 and 1.6:
  // close to the wall, but not in it.
  EXPECT_LT(cc->transform().position().x, 2.0f - 0.4f);
  EXPECT_GT(cc->transform().position().x, 2.0f - 0.4f - 0.1f);
}

TEST_F(Capsule, FallsUntilItLandsAndThenIsGrounded) {
  floor();
  CharacterController* cc = capsule({0, 3, 0});
  Walker w{cc};
  int steps = 0;
  // The cap of 200 only stops an endless loop; the real claim is the tighter bound of 60 below.
  while (!cc->isGrounded() && steps < 200) {
    w.stepOnce({}, kStep);
    ++steps;
  }
  EXPECT_LT(steps, 60);
  EXPECT_NEAR(feetOf(cc), 0.0f, 0.01f);
}

TEST_F(Capsule, SlidesAlongACorridorWallInsteadOfSticking) {
  floor();
  // Both walls are centred 1.5 m out and 1 m thick, so the corridor's inner faces are at x = -1
  // and x = 1.
  box("WallLeft", {-1.5f, 1.5f, 10}, {1, 3, 30});
  box("WallRight", {1.5f, 1.5f, 10}, {1, 3, 30});
  CharacterController* cc = capsule({0, 0, 0});
  step();
  Walker w{cc};
  // Pushing diagonally into the right wall: the forward part carries on at full speed.
  for (int i = 0; i < 20; ++i) w.stepOnce(Vector3{1, 0, 1}.normalized() * kWalk, kStep);
  // The first 20 steps bring the capsule to the wall, so the average taken from here covers only
  // sliding.
  float z0 = cc->transform().position().z;
  CollisionFlags f = CollisionFlags::None;
  for (int i = 0; i < 20; ++i) f = w.stepOnce(Vector3{1, 0, 1}.normalized() * kWalk, kStep);
  float perStep = (cc->transform().position().z - z0) / 20;
  // A diagonal direction has a forward share of sqrt(0.5), so 5 m/s leaves about 3.54 m/s along
  // the wall.
  EXPECT_NEAR(perStep, kWalk * kStep * std::sqrt(0.5f), 2e-3f);
  EXPECT_TRUE(any(f & CollisionFlags::Sides));
  EXPECT_TRUE(any(f & CollisionFlags::Below));
  // It keeps its skin to the wall and never enters it.
  float x = cc->transform().position().x;
  EXPECT_LT(x, 1.0f - 0.4f);
  EXPECT_GT(x, 1.0f - 0.4f - 0.1f);
  // Straight into the wall: no progress, no shaking.
  float before = cc->transform().position().x;
  for (int i = 0; i < 10; ++i) w.stepOnce({kWalk, 0, 0}, kStep);
  EXPECT_NEAR(cc->transform().position().x, before, 1e-3f);
}

TEST_F(Capsule, WalksIntoACornerWithoutShaking) {
  floor();
  box("WallRight", {1.5f, 1.5f, 0}, {1, 3, 10});
  box("WallFront", {0, 1.5f, 1.5f}, {10, 3, 1});
  CharacterController* cc = capsule({0, 0, 0});
  step();
  Walker w{cc};
  for (int i = 0; i < 30; ++i) w.stepOnce(Vector3{1, 0, 1}.normalized() * kWalk, kStep);
  // The walls' faces meet at x = 1, z = 1. After 30 steps the capsule is pressed into that corner,
  // and being pushed back and forth between the two walls would show as distance from this point.
  Vector3 settled = cc->transform().position();
  for (int i = 0; i < 20; ++i) {
    w.stepOnce(Vector3{1, 0, 1}.normalized() * kWalk, kStep);
    EXPECT_LT(Vector3::distance(cc->transform().position(), settled), 2e-3f) << i;
  }
}

TEST_F(Capsule, StepsUpALedgeNoHigherThanStepOffsetAndIsStoppedByATallerOne) {
  struct Case {
    float ledge;
    bool climbs;
  } cases[] = {{0.1f, true}, {0.25f, true}, {0.45f, false}};
  for (const Case& c : cases) {
    // Each case starts from a fresh world, so the previous ledge and capsule cannot get in the
    // way.
    reset();
    floor();
    // Centred at half its height so that the top is exactly at the ledge height: 0.25 is centred
    // at 0.125 and reaches from 0 to 0.25.
    box("Ledge", {0, c.ledge * 0.5f, 6}, {10, c.ledge, 8});  // from z = 2 to 10
    CharacterController* cc = capsule({0, 0, 0});
    step();
    Walker w{cc};
    int groundedSteps = 0;
    for (int i = 0; i < 60; ++i) {
      w.stepOnce({0, 0, kWalk}, kStep);
      groundedSteps += cc->isGrounded() ? 1 : 0;
    }
    float feet = feetOf(cc);
    if (c.climbs) {
      EXPECT_GT(cc->transform().position().z, 4.0f) << c.ledge;
      EXPECT_NEAR(feet, c.ledge, 0.01f) << c.ledge;
      // Grounded after all 60 moves, including the one that climbs the edge.
      EXPECT_EQ(groundedSteps, 60) << "a step up is not a fall";
    } else {
      // The ledge's face is at z = 2, so the centre can get no further than one radius short of
      // it.
      EXPECT_LT(cc->transform().position().z, 2.0f - 0.4f + 1e-3f) << c.ledge;
      EXPECT_NEAR(feet, 0.0f, 0.01f) << c.ledge;
    }
  }
}

TEST_F(Capsule, StandsStillOnAWalkableSlopeAndStaysGroundedWalkingDownIt) {
  floor();
  ramp(30.0f, 12.0f);
  CharacterController* cc = capsule({0, 5.5f, 8.0f});
  Walker w{cc};
  // The capsule starts in the air and falls onto the ramp; the cap ends the loop if it never
  // lands.
  for (int i = 0; i < 100 && !cc->isGrounded(); ++i) w.stepOnce({}, kStep);
  ASSERT_TRUE(cc->isGrounded());
  // One more step lets the landing settle before the rest position is taken.
  w.stepOnce({}, kStep);
  Vector3 rest = cc->transform().position();
  for (int i = 0; i < 100; ++i) {
    w.stepOnce({}, kStep);
    ASSERT_TRUE(cc->isGrounded());
  }
  EXPECT_LT(Vector3::distance(cc->transform().position(), rest), 1e-3f);
  // Down the slope at walking speed: never airborne, ending on the flat floor.
  for (int i = 0; i < 100; ++i) {
    // A 30 degree slope drops about 0.58 m per metre, so walking down at 5 m/s needs about 2.9 m/s
    // downwards. The push of 10 m/s exceeds that and keeps the capsule in contact.
    w.stepOnce({0, 0, -kWalk}, kStep);
    EXPECT_TRUE(cc->isGrounded()) << "step " << i;
  }
  EXPECT_LT(cc->transform().position().z, 0.0f);
  EXPECT_NEAR(feetOf(cc), 0.0f, 0.01f);
}

TEST_F(Capsule, WalksUpAGentleSlopeButNotUpASteepOne) {
  struct Case {
    float degrees;
    bool climbs;
  } cases[] = {{20.0f, true}, {60.0f, false}};
  for (const Case& c : cases) {
    reset();
    floor();
    // Shifts the ramp 2 m along the walking direction.
    ramp(c.degrees)->transform().translate({0, 0, 2}, Space::World);
    CharacterController* cc = capsule({0, 0, 0});
    step();
    Walker w{cc};
    for (int i = 0; i < 60; ++i) w.stepOnce({0, 0, kWalk}, kStep);
    // The steep case allows a small rise at the foot of the ramp, but no climb.
    if (c.climbs)
      EXPECT_GT(feetOf(cc), 1.0f) << c.degrees;
    else
      EXPECT_LT(feetOf(cc), 0.35f) << c.degrees;
  }
}

TEST_F(Capsule, ReportsTheCeilingWhenJumpingIntoIt) {
  floor();
  box("Ceiling", {0, 2.5f, 0}, {10, 0.2f, 10});
  CharacterController* cc = capsule({0, 0, 0});
  step();
  // A single 1 m move instead of Walker: the head starts near 1.8 and would end near 2.8, but the
  // ceiling's underside is at 2.5 - 0.1 = 2.4.
  CollisionFlags f = cc->move({0, 1.0f, 0});
  EXPECT_TRUE(any(f & CollisionFlags::Above));
  EXPECT_FALSE(cc->isGrounded());
  EXPECT_LT(cc->transform().position().y + 0.9f, 2.4f);
}

// Pushes loose bodies it walks into, the way the player's controller does.
class Pusher : public Behaviour {
 public:
  CharacterController* cc = nullptr;
  // Flags of the previous move: the test stores them after stepOnce returns, while the callback
  // runs during the next move.
  CollisionFlags lastFlags = CollisionFlags::None;
  void onControllerColliderHit(const ControllerColliderHit& hit) override {
    Rigidbody* body = hit.rigidbody();
    // Skips contacts while the previous move touched only the ground, and colliders without a body
    // that can be pushed.
    if (lastFlags == CollisionFlags::Below || !body || body->isKinematic) return;
    // At 5 m/s the impulse is 0.5, which gives a 0.2 kg crate 2.5 m/s if it acts through the
    // centre.
    body->addForceAtPosition(cc->velocity() * 0.1f, hit.point, ForceMode::Impulse);
  }
};

TEST_F(Capsule, PushesALooseBoxThroughItsHitCallback) {
  floor();
  Rigidbody* crate = dynamicBox("Crate", {0, 0.5f, 2.0f});
  crate->mass = 0.2f;
  CharacterController* cc = capsule({0, 0, 0});
  auto* pusher = cc->gameObject().addComponent<Pusher>();
  auto* probe = cc->gameObject().addComponent<Probe>();
  pusher->cc = cc;
  // Lets the crate come to rest before it is pushed.
  step(5);
  Walker w{cc};
  for (int i = 0; i < 60; ++i) {
    pusher->lastFlags = w.stepOnce({0, 0, kWalk}, kStep);
    // The impulse changes the crate's position only when the world is stepped.
    step();
  }
  EXPECT_GT(crate->transform().position().z, 2.5f);
  bool touchedCrate = false;
  for (const auto& h : probe->hits)
    if (h.collider == crate->gameObject().getComponent<BoxCollider>()) {
      touchedCrate = true;
      // The normal points from the crate back towards the capsule, against the walking direction
      // of +z.
      EXPECT_LT(h.normal.z, -0.5f);
      EXPECT_NEAR(h.moveDirection.z, 1.0f, 1e-3f);
    }
  EXPECT_TRUE(touchedCrate);
}

TEST_F(Capsule, SendsOneHitPerColliderTouchedInAMove) {
  floor();
  box("Wall", {1.5f, 1.5f, 0}, {1, 3, 10});
  CharacterController* cc = capsule({0.5f, 0, 0});
  auto* probe = cc->gameObject().addComponent<Probe>();
  step();
  // One move that meets both colliders: the wall's face at x = 1 is only 0.1 m from the capsule's
  // side, and the -0.1 presses it onto the floor. Sliding on along the wall must not report it a
  // second time.
  cc->move({0.5f, -0.1f, 0.2f});
  EXPECT_EQ(probe->controllerHits.size(), 2u);
  EXPECT_EQ(std::count(probe->controllerHits.begin(), probe->controllerHits.end(), "Wall"), 1);
  EXPECT_EQ(std::count(probe->controllerHits.begin(), probe->controllerHits.end(), "Floor"), 1);
}

TEST_F(Capsule, EntersTriggerVolumesAndCountsAsThePlayerThere) {
  floor();
  // The volume reaches from z = 3.5 to 4.5. Past z = 5 a capsule of radius 0.4 has left it
  // completely, so one enter and one exit are both due.
  GameObject* exit = trigger("Exit", {0, 1, 4}, {2, 2, 1});
  auto* exitProbe = exit->addComponent<Probe>();
  CharacterController* cc = capsule({0, 0, 0});
  auto* playerProbe = cc->gameObject().addComponent<Probe>();
  step();
  Walker w{cc};
  for (int i = 0; i < 60; ++i) {
    w.stepOnce({0, 0, kWalk}, kStep);
    step();
  }
  // Comparing whole lists also catches repeated events, not just absent ones.
  EXPECT_EQ(exitProbe->triggerEnters, std::vector<std::string>{"Player"});
  EXPECT_EQ(exitProbe->triggerExits, std::vector<std::string>{"Player"});
  EXPECT_EQ(playerProbe->triggerEnters, std::vector<std::string>{"Exit"});
  EXPECT_GT(cc->transform().position().z, 5.0f) << "a trigger does not block";
}

TEST_F(Capsule, BlocksAFallingBody) {
  floor();
  CharacterController* cc = capsule({0, 0, 0});
  Rigidbody* ball = dynamicBox("Ball", {0, 3, 0}, {0.3f, 0.3f, 0.3f});
  step(100);
  // The capsule's top is at about 1.8; a body that passed through it would lie near the floor
  // instead.
  EXPECT_GT(ball->transform().position().y, 1.8f);
  (void)cc;
}

TEST_F(Capsule, BadMovesWarnAndDoNothing) {
  CharacterController* cc = capsule({0, 0, 0});
  Vector3 before = cc->transform().position();
  {
    // The inner scope ends this capture before the next one opens, so each bad move is counted
    // separately and must warn exactly once.
    LogCapture log;
    cc->move({NAN, 0, 1});
    EXPECT_EQ(cc->transform().position(), before);
    EXPECT_EQ(log.countLevel(LogLevel::Warning), 1);
  }
  cc->setEnabled(false);
  LogCapture log;
  // A finite displacement this time, so only the disabled component can be what stops it.
  EXPECT_EQ(cc->move({1, 0, 0}), CollisionFlags::None);
  EXPECT_EQ(cc->transform().position(), before);
  EXPECT_EQ(log.countLevel(LogLevel::Warning), 1);
}

TEST_F(Capsule, SimpleMoveWalksWithGravity) {
  floor();
  // Starts 1 m up and is given no vertical speed, so the landing must come from gravity that
  // simpleMove applies itself.
  CharacterController* cc = capsule({0, 1, 0});
  for (int i = 0; i < 60; ++i) {
    cc->simpleMove({0, 0, 2});
    step();
  }
  EXPECT_TRUE(cc->isGrounded());
  EXPECT_NEAR(feetOf(cc), 0.0f, 0.01f);
  EXPECT_GT(cc->transform().position().z, 1.5f);
}

}  // namespace
}  // namespace engine::test
