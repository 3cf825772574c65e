// A run that exercises every part of the loop (starts, fixed steps, routines, scheduled calls,
// copies and destruction, random numbers) must give the same trace every time with the same
// seed, and the trace of seed 11 is pinned: the golden-hash guard of the frame loop. A change
// of the frame order, the lifecycle or the random generator changes the hash; if the change is
// meant, put the new value in kPinnedHash and say why in the commit.
#include "engine/core/random.h"
#include "engine/testing/world.h"
#include "probes.h"

#include <gtest/gtest.h>

#include <cstring>

using engine::testing::World;

namespace {

uint64_t gHash = 1469598103934665603ull;
void mix(uint64_t v) {
  for (int i = 0; i < 8; ++i) {
    gHash ^= (v >> (8 * i)) & 0xff;
    gHash *= 1099511628211ull;
  }
}
void mixFloat(float f) {
  uint32_t bits;
  std::memcpy(&bits, &f, sizeof bits);
  mix(bits);
}

class Wanderer : public engine::Behaviour {
 public:
  engine::Vector3 velocity;
  int id = 0;
  void start() override {
    velocity = engine::Random::insideUnitSphere() * 3.0f;
    startRoutine(Pulse());
    invokeRepeating("Turn", 0.3f, 0.7f);
  }
  void fixedUpdate() override {
    transform().translate(velocity * engine::Time::deltaTime(), engine::Space::World);
  }
  void update() override {
    mix(static_cast<uint64_t>(engine::Time::frameCount()) * 31 + static_cast<uint64_t>(id));
    mixFloat(transform().position().x);
    if (engine::Random::range(0, 100) < 2) engine::destroy(&gameObject(), engine::Random::range(0.0f, 1.0f));
  }
  void Turn() { velocity = engine::Quaternion::euler(0, 90, 0) * velocity; }
  engine::Routine Pulse() {
    for (;;) {
      co_await engine::wait(engine::Random::range(0.1f, 0.5f));
      mix(0xabcdef + static_cast<uint64_t>(id));
    }
  }
  static constexpr const char* kTypeName = "Wanderer";
  static void reflect(engine::TypeBuilder<Wanderer>& t) {
    t.field("id", &Wanderer::id);
    t.op("Turn", &Wanderer::Turn);
  }
};

class Spawner : public engine::Behaviour {
 public:
  static constexpr const char* kTypeName = "Spawner";
  engine::Ref<engine::GameObject> prototype;
  int spawned = 0;
  void update() override {
    if (engine::Random::value() < 0.2f && prototype) {
      auto* go = engine::instantiate(*prototype, engine::Random::insideUnitSphere() * 10.0f,
                                     engine::Quaternion::identity());
      go->getComponent<Wanderer>()->id = ++spawned;
      go->setActive(true);
    }
  }
};

void registerTypes() {
  auto& r = engine::TypeRegistry::instance();
  r.add<Wanderer, engine::Behaviour>();
  r.add<Spawner, engine::Behaviour>();
}

uint64_t runOnce(uint64_t seed) {
  gHash = 1469598103934665603ull;
  World w(engine::testing::WorldOptions{.seed = seed});
  auto* proto = w.create("Proto");
  proto->addComponent<Wanderer>();
  proto->setActive(false);
  auto* spawner = w.create("Spawner")->addComponent<Spawner>();
  spawner->prototype = proto;
  for (int frame = 0; frame < 600; ++frame) {
    if (frame == 300) engine::Time::setTimeScale(0.5f);
    w.step();
  }
  mix(w.engine().objectCount());
  EXPECT_GT(spawner->spawned, 50);
  EXPECT_GT(w.engine().runningRoutineCount(), 10u) << "the run must exercise routines";
  return gHash;
}

// The trace of runOnce(11) (600 frames, time scale 0.5 from frame 300).
constexpr uint64_t kPinnedHash = 0xb2a5e97d74923cbbull;

}  // namespace

TEST(Determinism, TheSameSeedGivesTheSameRunAndAnotherSeedAnother) {
  World::registerTypes(&registerTypes);
  uint64_t a = runOnce(11);
  uint64_t b = runOnce(11);
  uint64_t c = runOnce(12);
  EXPECT_EQ(a, b);
  EXPECT_NE(a, c);
  EXPECT_EQ(a, kPinnedHash) << "the run of seed 11 changed: 0x" << std::hex << a;
}
