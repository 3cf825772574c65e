/*
 * Checks a pool that hands out copies of one game object and takes them back when they are
 * destroyed, so that one object can serve many spawns. The fixture registers the probe types and
 * builds the inactive original that the copies are made from. A test spawns a copy, has it
 * removed, steps the world so that the removal takes effect, and then looks at the pool's counts
 * or at what the next spawn returns. The last test goes through the engine's own set of pools
 * instead of a pool declared in the test.
 */
#include "engine/core/object_pool.h"

#include "engine/core/engine.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/sphere_collider.h"
#include "engine/render/particle_system.h"
#include "engine/testing/world.h"
#include "probes.h"

#include <gtest/gtest.h>

#include <functional>

using engine::GameObject;
using engine::ObjectPool;
using engine::Quaternion;
using engine::Vector3;
using engine::testing::World;
using probes::Probe;

namespace {

struct ObjectPoolTest : ::testing::Test {
  // Runs before the test body, so the probe types are handed over before any World is made.
  void SetUp() override { World::registerTypes(&probes::registerProbeTypes); }

  // A ball like an enemy's shot: a body, a sphere, a trail that ends itself, and a script.
  GameObject* makeOriginal(World& w) {
    GameObject* o = w.create("Ball");
    o->transform().setLocalScale({0.25f, 0.25f, 0.25f});
    o->addComponent<engine::Rigidbody>();
    o->addComponent<engine::SphereCollider>();
    auto* trail = o->addComponent<engine::ParticleSystem>();
    // Emission lasts 0.2 s and a particle lives 0.1 s, so the trail is over about 0.3 s after it
    // starts. Its stop action then destroys the object with no call from the test.
    trail->duration = 0.2f;
    trail->emissionRate = 50.0f;
    trail->startLifetime = 0.1f;
    trail->stopAction = engine::ParticleStopAction::Destroy;
    o->addComponent<Probe>();
    o->addComponent<probes::Holder>();
    o->setActive(false);  // the original stays out of the world, as a prefab would
    return o;
  }
};

TEST_F(ObjectPoolTest, ADestroyedCopyComesBackAsTheNextSpawnInsteadOfANewObject) {
  World w;
  ObjectPool pool(*makeOriginal(w));
  pool.prewarm(2);
  EXPECT_EQ(pool.idleCount(), 2u);
  // Read after prewarm, so both idle copies are already counted. The same number after the destroy
  // shows that nothing was freed and nothing was added.
  const size_t objects = w.engine().objectCount();

  GameObject* first = pool.spawn({1, 2, 3}, Quaternion::identity());
  ASSERT_NE(first, nullptr);
  EXPECT_TRUE(first->activeInHierarchy());
  EXPECT_EQ(first->transform().position(), Vector3(1, 2, 3));
  engine::destroy(first);
  w.step();
  EXPECT_FALSE(first->activeInHierarchy()) << "parked, not freed";
  EXPECT_EQ(w.engine().objectCount(), objects);

  GameObject* again = pool.spawn({4, 5, 6}, Quaternion::identity());
  // Two copies are idle here, one not used yet and one just parked. The pool has to give back the
  // one parked last.
  EXPECT_EQ(again, first);
  EXPECT_EQ(again->transform().position(), Vector3(4, 5, 6));
  EXPECT_EQ(pool.createdCount(), 2u);
  EXPECT_FALSE(pool.ranDry());
}

TEST_F(ObjectPoolTest, EveryWayOfRemovingACopyParksItForReuse) {
  struct Case {
    const char* what;
    std::function<void(GameObject&)> remove;
    float seconds;  // stepped after the removal
  };
  // Each wait reaches past the moment of removal: 0.15 s for a delay of 0.1 s, and 1 s for a trail
  // that ends after about 0.3 s.
  const Case cases[] = {
      {"destroy now", [](GameObject& g) { engine::destroy(g); }, 0.05f},
      {"destroy after a delay", [](GameObject& g) { engine::destroy(g, 0.1f); }, 0.15f},
      {"the trail's stop action", [](GameObject&) {}, 1.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A new world and pool for each case, so the expected idle count of 1 can only come from the
    // removal being tested.
    World w;
    ObjectPool pool(*makeOriginal(w));
    GameObject* copy = pool.spawn({}, Quaternion::identity());
    ASSERT_NE(copy, nullptr);
    w.step();
    c.remove(*copy);
    w.stepSeconds(c.seconds);
    EXPECT_FALSE(copy->activeInHierarchy());
    // The mark of a pending destroy has to be gone, since the same object is about to live again.
    EXPECT_FALSE(copy->isDestroying());
    // One and not two: a copy listed as idle twice could be handed to two callers at once.
    EXPECT_EQ(pool.idleCount(), 1u);
    EXPECT_EQ(pool.spawn({}, Quaternion::identity()), copy);
  }
}

TEST_F(ObjectPoolTest, AReusedCopyStartsItsLifeAfresh) {
  World w;
  GameObject* original = makeOriginal(w);
  ObjectPool pool(*original);
  GameObject* copy = pool.spawn({0, 5, 0}, Quaternion::identity());
  auto* body = copy->getComponent<engine::Rigidbody>();
  auto* trail = copy->getComponent<engine::ParticleSystem>();
  auto* probe = copy->getComponent<Probe>();
  w.step();
  body->addForce({0, 0, 40}, engine::ForceMode::Impulse);
  w.stepSeconds(0.1f);
  // Without speed and particles in the first life, finding none in the second would prove nothing.
  ASSERT_GT(body->velocity().magnitude(), 1.0f);
  ASSERT_GT(trail->particleCount(), 0);
  copy->transform().setLocalScale({0.01f, 0.01f, 0.01f});  // shrunk by its script
  body->addForce({0, 0, 40}, engine::ForceMode::Impulse);  // a force still waiting
  auto* holder = copy->getComponent<probes::Holder>();
  holder->invoke(&probes::Holder::Poke, 10.0f);  // a call still due
  engine::destroy(*copy, 0.5f);                  // a removal still due
  // The immediate destroy ends this life while the one asked for 0.5 s later is still pending,
  // which leaves a stale removal aimed at an object that will be reused.
  engine::destroy(*copy);
  w.step();

  GameObject* again = pool.spawn({0, 5, 0}, Quaternion::identity());
  // The component pointers taken in the first life are used again below, which is right only if
  // the very same object came back.
  ASSERT_EQ(again, copy);
  EXPECT_EQ(trail->particleCount(), 0) << "no particles of the last life";
  EXPECT_FALSE(holder->isInvoking()) << "no calls of the last life";
  EXPECT_EQ(again->transform().localScale(), original->transform().localScale());
  // Compared as a difference, because the first life has already run start on this probe.
  const int startsBefore = probe->starts;
  w.step();
  EXPECT_EQ(probe->starts, startsBefore + 1) << "start runs again in the new life";
  EXPECT_TRUE(trail->isPlaying()) << "the trail plays again";
  // The same impulse gave the body a speed above 1 in the first life, so less than 0.5 shows that
  // neither the old velocity nor the waiting force came along.
  EXPECT_LT(body->velocity().magnitude(), 0.5f) << "no velocity or force of the last life";
  // Left at 0.2 s, the trail would park the copy by its own stop action before the 0.6 s below are
  // over, and the last check would fail for the wrong reason.
  trail->duration = 5.0f;  // keep this life going past the stale removal
  trail->play();
  w.stepSeconds(0.6f);
  EXPECT_TRUE(again->activeInHierarchy()) << "the removal due from the last life did not end this one";
}

TEST_F(ObjectPoolTest, ADryPoolGrowsAndSaysSoOnce) {
  World w;
  ObjectPool pool(*makeOriginal(w));
  pool.prewarm(1);
  GameObject* a = pool.spawn({}, Quaternion::identity());
  GameObject* b = pool.spawn({}, Quaternion::identity());
  GameObject* c = pool.spawn({}, Quaternion::identity());
  ASSERT_TRUE(a && b && c);
  EXPECT_NE(a, b);
  EXPECT_NE(b, c);
  // One copy comes from prewarm and the second and third spawns each create another. Two dry
  // spawns still give a single log line.
  EXPECT_EQ(pool.createdCount(), 3u);
  EXPECT_TRUE(pool.ranDry());
  EXPECT_EQ(w.log().countContaining("ran dry"), 1);
}

TEST_F(ObjectPoolTest, CopiesOfAnUnloadedSceneAreNotHandedOutAgain) {
  World w;
  GameObject* original = makeOriginal(w);
  // The original has to outlive the scene load, as the pool copies it again afterwards. The two
  // idle copies are not marked and go with the old scene.
  engine::dontDestroyOnLoad(*original);
  ObjectPool pool(*original);
  pool.prewarm(2);
  ASSERT_TRUE(w.loadSceneJson(R"({"objects": []})"));
  EXPECT_EQ(pool.idleCount(), 0u);
  GameObject* fresh = pool.spawn({}, Quaternion::identity());
  ASSERT_NE(fresh, nullptr);
  EXPECT_EQ(fresh->scene(), &w.engine().activeScene());
  // Counts the copies ever made, lost ones included: two from prewarm and one made after the load.
  EXPECT_EQ(pool.createdCount(), 3u);
}

TEST_F(ObjectPoolTest, AnEnginesPoolsAreOnePerOriginal) {
  World w;
  GameObject* ball = makeOriginal(w);
  GameObject* other = makeOriginal(w);
  engine::prewarmPool(*ball, 2);
  // A second prewarm adds to the first instead of topping it up, so 2 and 1 give 3 idle copies.
  engine::prewarmPool(*ball, 1);
  auto& pools = w.engine().context().get<engine::ObjectPools>();
  EXPECT_EQ(pools.of(*ball).idleCount(), 3u);
  EXPECT_EQ(pools.of(*other).idleCount(), 0u);
  // The second original was not prewarmed, yet it counts here: asking for its pool in the line
  // above was enough to make an empty one.
  EXPECT_EQ(pools.size(), 2u);
  // Takes from the pool that prewarmPool filled, so one of the three idle copies leaves and none
  // is created.
  GameObject* shot = engine::spawnPooled(*ball, {}, Quaternion::identity());
  EXPECT_EQ(pools.of(*ball).idleCount(), 2u);
  EXPECT_EQ(pools.of(*ball).createdCount(), 3u);
  EXPECT_NE(shot, nullptr);
}

}  // namespace
