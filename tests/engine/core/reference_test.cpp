/*
 * Checks what a reference does once its object is gone or was not set, and how long class-wide
 * values last. A reference to a destroyed object tests false, using an empty one throws, and the
 * engine turns such a throw inside update into one log entry and carries on with the frame.
 * Class-wide values go back to their start with each new World but stay as they are across scene
 * loads.
 */
#include "engine/core/class_wide.h"
#include "engine/testing/world.h"
#include "probes.h"

#include <gtest/gtest.h>

using engine::Ref;
using engine::testing::World;

namespace {

// Both members are static and so outlive any single World. The 4 is the value that lives has to
// return to.
struct Counter {
  static inline engine::ClassWide<int> lives{4};
  static inline engine::ClassWide<Ref<probes::Probe>> Instance;
};

// Its reference is left unset by the test, so update throws on its first line and the count behind
// it stays at 0.
class UsesMissing : public engine::Behaviour {
 public:
  Ref<engine::Transform> cameraTransform;
  int reached = 0;
  void update() override {
    cameraTransform->setPosition({1, 2, 3});
    ++reached;
  }
  static constexpr const char* kTypeName = "UsesMissing";
  static void reflect(engine::TypeBuilder<UsesMissing>& t) {
    t.field("cameraTransform", &UsesMissing::cameraTransform);
  }
};

void registerTypes() {
  probes::registerProbeTypes();
  engine::TypeRegistry::instance().add<UsesMissing, engine::Behaviour>();
}

struct References : ::testing::Test {
  void SetUp() override { World::registerTypes(&registerTypes); }
};

}  // namespace

TEST_F(References, ARefToADestroyedObjectIsFalseLikeAnEmptyOne) {
  World w;
  auto* go = w.create("A");
  auto* p = go->addComponent<probes::Probe>();
  Ref<engine::GameObject> toObject(go);
  Ref<probes::Probe> toProbe(p);
  EXPECT_TRUE(toObject);
  EXPECT_EQ(toProbe.get(), p);
  engine::destroy(go);
  // The references are checked after a frame has run, when the destroy has taken effect.
  w.step();
  EXPECT_FALSE(toObject);
  EXPECT_FALSE(toProbe);
  EXPECT_EQ(toProbe.get(), nullptr);
  EXPECT_TRUE(toProbe == nullptr);
  // A new object in the recycled slot is not the old one.
  auto* other = w.create("B");
  EXPECT_FALSE(toObject);
  EXPECT_NE(toObject.get(), other);
}

TEST_F(References, AMissingReferenceIsReportedWithFieldAndObjectAndTheFrameGoesOn) {
  World w;
  auto* bad = w.create("Player")->addComponent<UsesMissing>();
  auto* good = w.create("Other")->addComponent<probes::Probe>();
  // Three frames mean three failing updates on the first object, but one log entry. The probe on
  // the other object has to reach 3 updates all the same.
  w.step(3);
  EXPECT_EQ(bad->reached, 0);
  EXPECT_EQ(good->updates, 3) << "later behaviours still run";
  EXPECT_EQ(
      w.log().countContaining("MissingReference: the field 'cameraTransform' of UsesMissing on 'Player'"), 1)
      << "reported once, not every frame";
}

TEST_F(References, DereferencingAnEmptyRefThrowsMissingReference) {
  Ref<engine::GameObject> empty;
  EXPECT_THROW(empty->name(), engine::MissingReference);
}

TEST_F(References, ClassWideStateIsResetByEveryWorld) {
  {
    World w;
    EXPECT_EQ(Counter::lives, 4);
    // Ends at 0 after the decrement, well away from the 4 expected later, so a reset that did not
    // happen would show.
    Counter::lives = 1;
    --Counter::lives;
    Counter::Instance = w.create("A")->addComponent<probes::Probe>();
    EXPECT_TRUE(Counter::Instance);
  }
  // The first World is gone by now, since its block has ended, and this one has to find the
  // starting values.
  World w;
  EXPECT_EQ(Counter::lives, 4);
  EXPECT_FALSE(Counter::Instance);
  EXPECT_THROW(Counter::Instance->note("x"), engine::MissingReference);
}

TEST_F(References, ClassWideStateSurvivesASceneLoad) {
  World w;
  Counter::lives = 2;
  // Two loads in a row replace the scene but not the World, so the 2 has to stay.
  ASSERT_TRUE(w.loadSceneJson(R"({"objects": [{"name": "A"}]})"));
  ASSERT_TRUE(w.loadSceneJson(R"({"objects": [{"name": "B"}]})"));
  EXPECT_EQ(Counter::lives, 2);
}
