/*
 * Tests the events and settings of the physics world: trigger and collision callbacks, sleeping,
 * gravity, stopped time and installation. The event tests typically put a Probe on one or both
 * objects, move or drop something, call step() and compare the names the probe gathered. A probe
 * adds to its lists and never clears them, so a count covers the whole test so far. The
 * installation test builds its own engine, because the fixture already installs physics in its
 * constructor.
 */
#include "physics_fixture.h"

namespace engine::test {
namespace {

using PhysicsEvents = PhysicsFixture;

TEST_F(PhysicsEvents, ATriggerReportsOneEnterPerEntryAndAnExitOnLeavingToBothObjects) {
  GameObject* zone = trigger("Zone", {0, 0, 0}, {2, 2, 2});
  auto* zoneProbe = zone->addComponent<Probe>();
  GameObject* mover = box("Mover", {-5, 0, 0}, {0.5f, 0.5f, 0.5f});
  auto* rb = mover->addComponent<Rigidbody>();
  rb->isKinematic = true;
  auto* moverProbe = mover->addComponent<Probe>();

  step(3);
  EXPECT_TRUE(zoneProbe->triggerEnters.empty());
  mover->transform().setPosition({0, 0, 0});
  step(5);  // staying inside is not a new entry
  EXPECT_EQ(zoneProbe->triggerEnters, std::vector<std::string>{"Mover"});
  EXPECT_EQ(moverProbe->triggerEnters, std::vector<std::string>{"Zone"});
  EXPECT_TRUE(zoneProbe->triggerExits.empty());

  mover->transform().setPosition({5, 0, 0});
  step(2);
  EXPECT_EQ(zoneProbe->triggerExits, std::vector<std::string>{"Mover"});
  EXPECT_EQ(moverProbe->triggerExits, std::vector<std::string>{"Zone"});

  // Coming back after an exit counts as a new entry, so the total rises to two.
  mover->transform().setPosition({0.5f, 0, 0});
  step(2);
  EXPECT_EQ(zoneProbe->triggerEnters.size(), 2u);
}

TEST_F(PhysicsEvents, StaticCollidersNeverTriggerEachOther) {
  GameObject* zone = trigger("Zone", {0, 0, 0}, {2, 2, 2});
  auto* probe = zone->addComponent<Probe>();
  // The wall lies wholly within the zone, but neither object has a Rigidbody, and a trigger event
  // needs one on at least one side.
  box("Wall", {0, 0, 0}, {1, 1, 1});
  step(3);
  EXPECT_TRUE(probe->triggerEnters.empty());
}

TEST_F(PhysicsEvents, AChildColliderReportsToItsObjectAndToItsBodysObject) {
  GameObject* zone = trigger("Zone", {0, 0, 0}, {2, 2, 2});
  GameObject* enemy = engine().createGameObject("Enemy");
  enemy->transform().setPosition({-6, 0, 0});
  enemy->addComponent<Rigidbody>()->isKinematic = true;
  auto* enemyProbe = enemy->addComponent<Probe>();
  GameObject* hand = engine().createGameObject("Hand");
  hand->transform().setParent(&enemy->transform(), false);
  hand->addComponent<SphereCollider>()->radius = 0.2f;
  auto* handProbe = hand->addComponent<Probe>();
  auto* zoneProbe = zone->addComponent<Probe>();
  step();
  enemy->transform().setPosition({0, 0, 0});
  step();
  // The zone gets a single event, named after the collider that entered and not after its body. On
  // the other side both the hand and the enemy that owns the body are told.
  EXPECT_EQ(zoneProbe->triggerEnters, std::vector<std::string>{"Hand"});
  EXPECT_EQ(handProbe->triggerEnters, std::vector<std::string>{"Zone"});
  EXPECT_EQ(enemyProbe->triggerEnters, std::vector<std::string>{"Zone"});
}

TEST_F(PhysicsEvents, ADisabledColliderLeavesWithoutAnExitAndCanEnterAgain) {
  GameObject* zone = trigger("Zone", {0, 0, 0}, {2, 2, 2});
  auto* probe = zone->addComponent<Probe>();
  GameObject* mover = box("Mover", {0, 0, 0}, {0.5f, 0.5f, 0.5f});
  mover->addComponent<Rigidbody>()->isKinematic = true;
  step();
  ASSERT_EQ(probe->triggerEnters.size(), 1u);
  zone->getComponent<BoxCollider>()->setEnabled(false);
  step(2);
  // Switching the collider off drops the pair silently. It also forgets that the mover was inside,
  // which is why switching it on again brings a second enter without any movement.
  EXPECT_TRUE(probe->triggerExits.empty());
  zone->getComponent<BoxCollider>()->setEnabled(true);
  step();
  EXPECT_EQ(probe->triggerEnters.size(), 2u);
}

TEST_F(PhysicsEvents, ABodyCreatedTouchingTheFloorCollidesInItsFirstFrame) {
  GameObject* ground = floor();
  auto* groundProbe = ground->addComponent<Probe>();
  // The 1 m crate is centred at y = 0.5, so its underside starts exactly on the floor's top.
  Rigidbody* crate = dynamicBox("Crate", {0, 0.5f, 0});
  auto* crateProbe = crate->gameObject().addComponent<Probe>();
  step();
  ASSERT_EQ(crateProbe->collisionEnters, std::vector<std::string>{"Floor"});
  ASSERT_EQ(groundProbe->collisionEnters, std::vector<std::string>{"Crate"});

  // This refers to an element of the probe's vector, which may move when another collision is
  // recorded, so it is read before any further step.
  const Collision& onCrate = crateProbe->collisions.front();
  ASSERT_FALSE(onCrate.contacts.empty());
  // The body in a Collision is the other side's. The floor has none, so the crate sees null here,
  // while the floor sees the crate's body below.
  EXPECT_EQ(onCrate.rigidbody, nullptr);
  EXPECT_EQ(onCrate.gameObject(), ground);
  EXPECT_NEAR(onCrate.contacts.front().normal.y, 1.0f, 1e-3f);  // from the floor up to the crate
  EXPECT_NEAR(onCrate.contacts.front().point.y, 0.0f, 0.05f);
  const Collision& onFloor = groundProbe->collisions.front();
  EXPECT_EQ(onFloor.rigidbody, crate);
  // Each side gets the normal pointing towards itself, so the same contact reads +1 for the crate
  // and -1 for the floor.
  EXPECT_NEAR(onFloor.contacts.front().normal.y, -1.0f, 1e-3f);

  step(50);  // resting on the floor does not start the collision again
  EXPECT_EQ(crateProbe->collisionEnters.size(), 1u);
  EXPECT_TRUE(crateProbe->collisionExits.empty());
}

TEST_F(PhysicsEvents, AFallingBodyEntersOnImpactAndExitsWhenLifted) {
  floor();
  Rigidbody* ball = dynamicBox("Ball", {0, 3, 0}, {0.5f, 0.5f, 0.5f});
  auto* probe = ball->gameObject().addComponent<Probe>();
  // The underside starts 2.75 m up, a fall of about 0.75 s or 37 steps. Ten steps are too few to
  // land and seventy are enough.
  step(10);
  EXPECT_TRUE(probe->collisionEnters.empty());
  step(60);
  ASSERT_EQ(probe->collisionEnters.size(), 1u);
  EXPECT_LT(probe->collisions.front().relativeVelocity.y, 0.5f);
  EXPECT_NEAR(ball->transform().position().y, 0.25f, 0.03f);
  ball->transform().setPosition({0, 5, 0});
  step(2);
  EXPECT_EQ(probe->collisionExits, std::vector<std::string>{"Floor"});
}

TEST_F(PhysicsEvents, ABodyStrikingTheCharacterCapsuleReportsTheCollisionToBoth) {
  floor();
  CharacterController* cc = capsule({0, 0, 0});
  auto* playerProbe = cc->gameObject().addComponent<Probe>();
  // The stone's underside is at y = 2.35. Even in free fall, 30 steps (0.6 s) cover only about 1.8
  // m, so the floor cannot show up in its list.
  Rigidbody* stone = dynamicBox("Stone", {0, 2.5f, 0}, {0.3f, 0.3f, 0.3f});
  auto* stoneProbe = stone->gameObject().addComponent<Probe>();
  step(30);
  EXPECT_EQ(stoneProbe->collisionEnters, std::vector<std::string>{"Player"});
  EXPECT_EQ(playerProbe->collisionEnters, std::vector<std::string>{"Stone"});
}

TEST_F(PhysicsEvents, ABodyAsleepOnAFloorThatIsSwitchedOffFalls) {
  GameObject* ground = floor();
  Rigidbody* crate = dynamicBox("Crate", {0, 0.5f, 0});
  step(300);  // long enough for Bullet to put it to sleep
  ASSERT_TRUE(crate->isSleeping());
  // A sleeping body is not moved by gravity, so removing its support has to wake it. Twenty steps
  // of falling then cover about 0.8 m, enough to bring the crate from 0.5 to below zero.
  ground->getComponent<BoxCollider>()->setEnabled(false);
  step(20);
  EXPECT_LT(crate->transform().position().y, 0.0f);
}

TEST_F(PhysicsEvents, KinematicBodiesAndSceneryDoNotReportCollisionsWithEachOther) {
  GameObject* wall = box("Wall", {0, 0, 0}, {2, 2, 2});
  auto* probe = wall->addComponent<Probe>();
  Rigidbody* door = dynamicBox("Door", {0, 0, 0});
  // dynamicBox returns an ordinary moving body. It is made kinematic before the first step, so the
  // overlap is never resolved by pushing the door out.
  door->isKinematic = true;
  step(3);
  EXPECT_TRUE(probe->collisionEnters.empty());
}

TEST_F(PhysicsEvents, GravityIsASettingOfTheWorld) {
  EXPECT_EQ(Physics::gravity(), (Vector3{0, -9.81f, 0}));
  Rigidbody* rb = dynamicBox("Box", {0, 10, 0});
  Physics::setGravity({0, 0, 0});
  step(10);
  EXPECT_NEAR(rb->transform().position().y, 10.0f, 1e-4f);
  Physics::setGravity({0, -20, 0});
  step(10);
  // Without gravity the box is still at rest, so its speed comes from the last ten steps alone:
  // -20 * 10 * 0.02 = -4 m/s.
  EXPECT_NEAR(rb->velocity().y, -20.0f * 10 * kStep, 0.05f);
}

TEST_F(PhysicsEvents, NoStepRunsWhileTimeIsStopped) {
  Rigidbody* rb = dynamicBox("Box", {0, 10, 0});
  Time::setTimeScale(0.0f);
  step(10);
  // Exact equality is meant here: the frames still run, but with no physics step the position must
  // not change at all.
  EXPECT_EQ(rb->transform().position().y, 10.0f);
  Time::setTimeScale(1.0f);
  step(1);
  EXPECT_LT(rb->transform().position().y, 10.0f);
}

TEST_F(PhysicsEvents, ExceptionsInOneCallbackDoNotStopTheOthers) {
  struct Thrower : Behaviour {
    void onTriggerEnter(Collider&) override { throw std::runtime_error("boom"); }
  };
  GameObject* zone = trigger("Zone", {0, 0, 0}, {2, 2, 2});
  // Both behaviours sit on the same object and receive the same event. The throw has to end up as
  // a logged error without keeping the event from the probe.
  zone->addComponent<Thrower>();
  auto* probe = zone->addComponent<Probe>();
  box("Mover", {0, 0, 0}, {0.5f, 0.5f, 0.5f})->addComponent<Rigidbody>()->isKinematic = true;
  LogCapture log;
  step();
  EXPECT_EQ(probe->triggerEnters.size(), 1u);
  EXPECT_GE(log.countLevel(LogLevel::Error), 1);
}

}  // namespace
}  // namespace engine::test

namespace engine::test {
namespace {

TEST(PhysicsInstall, PiecesEnabledBeforePhysicsJoinWhenItIsInstalled) {
  registerCoreTypes();
  registerPhysicsTypes();
  Engine e(EngineConfig{.headless = true, .fixedDeltaTime = 0.02f});
  GameObject* crate;
  {
    LogCapture quiet;  // the warning that physics is missing
    GameObject* ground = e.createGameObject("Floor");
    ground->transform().setPosition({0, -0.5f, 0});
    ground->addComponent<BoxCollider>()->size = {10, 1, 10};
    crate = e.createGameObject("Crate");
    crate->transform().setPosition({0, 3, 0});
    crate->addComponent<BoxCollider>();
    crate->addComponent<Rigidbody>();
    EXPECT_GE(quiet.countLevel(LogLevel::Warning), 1);
  }
  PhysicsWorld& w = installPhysics(e);
  // Installing twice returns the same world, so the pieces already joined are neither lost nor
  // added again.
  EXPECT_EQ(&installPhysics(e), &w);
  EXPECT_EQ(w.colliderCount(), 2u);
  EXPECT_EQ(w.bodyCount(), 1u);
  // The collider was added before the body and both before physics, yet they have to be linked
  // once it is installed.
  EXPECT_EQ(crate->getComponent<BoxCollider>()->attachedRigidbody(), crate->getComponent<Rigidbody>());
  for (int i = 0; i < 150; ++i) e.tick(0.02f);
  // After 3 s the crate has fallen its 2.5 m and rests with its centre half a metre above the
  // floor, which shows that the pieces work as well as being counted.
  EXPECT_NEAR(crate->transform().position().y, 0.5f, 0.03f);
}

}  // namespace
}  // namespace engine::test
