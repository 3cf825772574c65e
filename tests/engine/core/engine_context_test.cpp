// Two engines in one process (two test worlds) never share state: each has its own systems,
// preferences, screen, quality level, layer names, random stream, asset cache, render lists and
// warn-once keys, and the static facades reach the engine that is running.
#include "engine/core/engine.h"
#include "engine/core/random.h"
#include "engine/core/warn_once.h"
#include "engine/input/input.h"
#include "engine/input/input_system.h"
#include "engine/io/asset_database.h"
#include "engine/physics/layer_mask.h"
#include "engine/platform/quality.h"
#include "engine/platform/screen.h"
#include "engine/render/camera.h"
#include "engine/render/render_registry.h"
#include "engine/storage/prefs.h"
#include "engine/testing/world.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace engine {
namespace {

using testing::World;

// Runs a check inside a world's own frame, with that world's engine current.
class InFrame : public Behaviour {
 public:
  std::function<void()> call;
  void update() override {
    if (call) call();
    call = nullptr;
  }
};

// Made while `w` is current (a component joins the current engine); runs checks later.
InFrame* makeProbe(World& w) {
  auto* probe = w.create("Probe")->addComponent<InFrame>();
  w.step();  // starts it
  return probe;
}

void inFrameOf(World& w, InFrame* probe, std::function<void()> check) {
  probe->call = std::move(check);
  w.step();
  EXPECT_FALSE(probe->call) << "the check did not run";
}

struct TestAsset : AssetBase {};

struct Reading {
  int pref = -1;
  int screenWidth = 0;
  int quality = -1;
  int playerLayer = -2;
  size_t cameras = 0;
  bool hasAsset = false;
  InputSystem* input = nullptr;
};

Reading read() {
  Reading r;
  r.pref = Prefs::getInt("Shared", -1);
  r.screenWidth = Screen::width();
  r.quality = Quality::qualityLevel();
  r.playerLayer = LayerMask::nameToLayer("ContextTestLayer");
  r.cameras = RenderRegistry::instance().cameras().size();
  LogCapture quiet;  // a miss logs that no loader knows the type
  r.hasAsset = AssetDatabase::instance().load<TestAsset>("test/only-in-a") != nullptr;
  r.input = Input::system();
  return r;
}

void setUp(int pref, int width, int quality, int playerLayer) {
  Prefs::setInt("Shared", pref);
  Screen::resetHeadless(width, 600);
  Quality::setQualityLevel(quality);
  auto names = LayerTable::defaults();
  names[static_cast<size_t>(playerLayer)] = "ContextTestLayer";
  LayerMask::setNames(names);
}

TEST(EngineContext, TwoWorldsInOneProcessNeverSeeEachOthersState) {
  World a;
  InFrame* probeA = makeProbe(a);
  setUp(1, 800, 1, 8);
  AssetDatabase::instance().add(typeid(TestAsset), "test/only-in-a", std::make_shared<TestAsset>());
  a.create("Camera")->addComponent<Camera>();
  EXPECT_TRUE(warnOnce("context-test"));
  const Reading inA = read();
  EXPECT_EQ(inA.cameras, 1u);
  EXPECT_TRUE(inA.hasAsset);

  {
    World b;
    const Reading fresh = read();
    EXPECT_EQ(fresh.pref, -1) << "b's preferences start empty";
    EXPECT_EQ(fresh.screenWidth, 1280);
    EXPECT_EQ(fresh.quality, 3);
    EXPECT_EQ(fresh.playerLayer, -1);
    EXPECT_EQ(fresh.cameras, 0u);
    EXPECT_FALSE(fresh.hasAsset);
    EXPECT_TRUE(warnOnce("context-test")) << "b has not said it yet";
    ASSERT_NE(fresh.input, nullptr);
    EXPECT_NE(fresh.input, inA.input);
    EXPECT_EQ(fresh.input, b.engine().system<InputSystem>());

    setUp(2, 1024, 5, 9);
    // While b exists, a's frame still sees a's state, and b's changes are not in it.
    inFrameOf(a, probeA, [&] {
      const Reading again = read();
      EXPECT_EQ(again.pref, 1);
      EXPECT_EQ(again.screenWidth, 800);
      EXPECT_EQ(again.quality, 1);
      EXPECT_EQ(again.playerLayer, 8);
      EXPECT_EQ(again.cameras, 1u);
      EXPECT_EQ(again.input, a.engine().system<InputSystem>());
      EXPECT_FALSE(warnOnce("context-test"));
    });
    const Reading inB = read();
    EXPECT_EQ(inB.pref, 2);
    EXPECT_EQ(inB.screenWidth, 1024);
    EXPECT_EQ(inB.playerLayer, 9);
  }

  // b is gone: a is current again, as it was.
  const Reading after = read();
  EXPECT_EQ(after.pref, 1);
  EXPECT_EQ(after.screenWidth, 800);
  EXPECT_EQ(after.quality, 1);
  EXPECT_EQ(after.playerLayer, 8);
  EXPECT_EQ(after.input, inA.input);
}

TEST(EngineContext, EachWorldDrawsItsOwnRandomStream) {
  std::vector<uint32_t> alone;
  {
    World w(testing::WorldOptions{.seed = 5});
    for (int i = 0; i < 4; ++i) alone.push_back(Random::nextU32());
  }
  World a(testing::WorldOptions{.seed = 5});
  InFrame* probeA = makeProbe(a);  // draws nothing
  std::vector<uint32_t> inA{Random::nextU32(), Random::nextU32()};
  {
    World b(testing::WorldOptions{.seed = 5});
    EXPECT_EQ(Random::nextU32(), alone[0]) << "b starts its own stream";
    inFrameOf(a, probeA, [&] {
      inA.push_back(Random::nextU32());
      inA.push_back(Random::nextU32());
    });
  }
  EXPECT_EQ(inA, alone) << "b's draws did not move a's stream";
}

TEST(EngineContext, TheSceneLoaderAndLayerMaskReadOneTable) {
  World w;
  EXPECT_EQ(&w.engine().layers(), &LayerTable::current());
  auto names = LayerTable::defaults();
  names[12] = "Hostages";
  LayerMask::setNames(names);
  ASSERT_TRUE(w.loadSceneJson(R"({"objects": [{"name": "H", "layer": "Hostages"}]})"));
  GameObject* h = w.find("H");
  ASSERT_NE(h, nullptr);
  EXPECT_EQ(h->layer(), 12);
  EXPECT_EQ(w.engine().layers().nameOf(12), "Hostages");
}

struct SystemA : EngineSystem {};
struct SystemB : EngineSystem {};
struct NeverAdded : EngineSystem {};

TEST(EngineContext, SystemsAreFoundByTheirTypeInTheirOwnEngine) {
  Engine one(EngineConfig{.headless = true});
  SystemA& a = one.addSystem<SystemA>();
  SystemB& b = one.addSystem<SystemB>();
  EXPECT_EQ(one.system<SystemA>(), &a);
  EXPECT_EQ(one.system<SystemB>(), &b);
  EXPECT_EQ(one.system<NeverAdded>(), nullptr);
  Engine two(EngineConfig{.headless = true});
  EXPECT_EQ(two.system<SystemA>(), nullptr) << "the other engine's system is not found here";
  SystemA& a2 = two.addSystem<SystemA>();
  EXPECT_EQ(two.system<SystemA>(), &a2);
  EXPECT_EQ(one.system<SystemA>(), &a);
}

}  // namespace
}  // namespace engine
