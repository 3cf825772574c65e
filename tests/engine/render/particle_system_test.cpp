// Particle systems: bursts and rate emission, lifetimes, gravity, the stop action, the shared
// particle budget and repeatable random streams.
#include "engine/render/particle_system.h"
#include "engine/core/transform.h"
#include "render_test_world.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

// Runs particle systems in a headless world and checks their counts, states and bounds. makeSystem
// switches off automatic play, start speed and variation, so a test can set just the fields it
// needs and work out the result by hand. Particles then come from play() or emit(), and time
// passes either in world ticks of 1/60 s or directly through simulate(). The particle budget is
// static and shared by the systems, so the test that changes it restores it at the end.
ParticleSystem* makeSystem(RenderTestWorld& w) {
  auto* ps = w.create("Effect")->addComponent<ParticleSystem>();
  ps->playOnAwake = false;
  ps->startSpeed = 0;
  ps->variation = 0;
  return ps;
}

TEST(ParticleSystem, BurstsAndRateEmitTheirCounts) {
  RenderTestWorld w;
  ParticleSystem* ps = makeSystem(w);
  ps->duration = 2.0f;
  ps->startLifetime = 5.0f;
  ps->emissionRate = 30.0f;
  ps->bursts = {{0.0f, 10}, {0.5f, 5}};
  ps->play();
  w.step();
  EXPECT_EQ(ps->particleCount(), 10) << "the burst at 0 s fires on the first frame";
  w.step(30);  // 31 frames: 0.52 s
  // 31 frames at 30 per second make 15.5, of which 15 are whole particles. Both bursts have fired,
  // and with a 5 s lifetime none has died yet.
  EXPECT_EQ(ps->particleCount(), 10 + 5 + 15);
  EXPECT_TRUE(ps->isEmitting());
}

TEST(ParticleSystem, OneShotWithDestroyRemovesItsObjectAfterTheLastParticle) {
  RenderTestWorld w;
  ParticleSystem* ps = makeSystem(w);
  ps->playOnAwake = true;
  ps->duration = 0.2f;
  ps->startLifetime = 0.5f;
  ps->bursts = {{0.0f, 8}};
  ps->stopAction = ParticleStopAction::Destroy;
  // The Ref turns false when the object is destroyed. The raw ps pointer gives no such sign, so
  // the final check uses obj alone.
  Ref<GameObject> obj(&ps->gameObject());
  w.step(2);
  EXPECT_TRUE(ps->isPlaying());
  EXPECT_EQ(ps->particleCount(), 8);
  w.step(20);  // 0.37 s: no longer emitting, particles still alive
  // An ASSERT, because the lines below dereference ps, which is gone if the object is.
  ASSERT_TRUE(obj);
  EXPECT_FALSE(ps->isEmitting());
  EXPECT_TRUE(ps->isAlive());
  w.step(30);
  EXPECT_FALSE(obj) << "the effect removed itself once done";
}

TEST(ParticleSystem, StopEndsEmissionAndDisableActionDeactivates) {
  RenderTestWorld w;
  ParticleSystem* ps = makeSystem(w);
  ps->looping = true;
  ps->emissionRate = 60.0f;
  ps->startLifetime = 0.25f;
  ps->stopAction = ParticleStopAction::Disable;
  ps->play();
  w.step(10);
  int before = ps->particleCount();
  EXPECT_GT(before, 0);
  ps->stop();
  EXPECT_FALSE(ps->isPlaying());
  w.step();
  EXPECT_LE(ps->particleCount(), before);
  // With the step above this is 21 frames, 0.35 s, longer than the 0.25 s lifetime. The last
  // particle has died by then, which is what lets the stop action run.
  w.step(20);
  EXPECT_FALSE(ps->gameObject().activeSelf());
}

TEST(ParticleSystem, GravityPullsParticlesDown) {
  RenderTestWorld w;
  ParticleSystem* ps = makeSystem(w);
  ps->transform().setPosition({0, 10, 0});
  ps->gravityModifier = 1.0f;
  ps->startLifetime = 2.0f;
  ps->emit(1);
  ps->simulate(0.5f);
  Aabb b;
  ASSERT_TRUE(ps->worldBounds(b));
  // About 9.81 * 0.5 * 0.5 = 2.45 m of fall (one explicit step overshoots a little).
  EXPECT_LT(b.center().y, 8.0f);
  // From y = 10 that fall leaves the centre near 7.55, inside both limits.
  EXPECT_GT(b.center().y, 6.5f);
}

TEST(ParticleSystem, TheBudgetCapsAllSystemsTogether) {
  RenderTestWorld w;
  int saved = ParticleSystem::particleBudget();
  // The limit is set relative to what is already alive, so exactly 25 places are free whatever ran
  // before.
  ParticleSystem::setParticleBudget(ParticleSystem::liveParticlesTotal() + 25);
  ParticleSystem* a = makeSystem(w);
  ParticleSystem* b = makeSystem(w);
  a->startLifetime = b->startLifetime = 10.0f;
  a->emit(20);
  b->emit(20);
  // The first system gets its full 20 and the second only the 5 places left.
  EXPECT_EQ(a->particleCount() + b->particleCount(), 25);
  a->clear();
  // Clearing the first system frees its 20 places, so this request fits in full: 5 + 20 = 25.
  b->emit(20);
  EXPECT_EQ(b->particleCount(), 25);
  b->clear();
  ParticleSystem::setParticleBudget(saved);
}

TEST(ParticleSystem, TheSameSeedGivesTheSameParticles) {
  auto run = [] {
    RenderTestWorld w;
    ParticleSystem* ps = makeSystem(w);
    ps->randomSeed = 42;
    ps->startSpeed = 3;
    ps->variation = 0.5f;
    ps->shape = ParticleShape::Sphere;
    ps->awake();  // re-seed with the seed set after creation
    ps->emit(30);
    ps->simulate(0.3f);
    Aabb b;
    ps->worldBounds(b);
    return b;
  };
  Aabb x = run(), y = run();
  EXPECT_EQ(x.min, y.min);
  EXPECT_EQ(x.max, y.max);
}

}  // namespace
}  // namespace engine
