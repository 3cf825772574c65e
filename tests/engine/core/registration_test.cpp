// The seams of adding a component type: the per-frame calls a type overrides are found when it
// is made (an override may call the base), and registration names its type once, checks the
// base's order and warns about a type whose fields cannot load.
#include "engine/core/log.h"
#include "engine/core/reflection.h"
#include "engine/testing/world.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

using testing::World;

// Global, because the test counts calls over all objects of both classes together.
int gUpdates = 0;
int gFixedUpdates = 0;
int gLateUpdates = 0;

// Each override calls the base version first, which used to take it out of the frame for good.
class CallsTheBase : public Behaviour {
 public:
  static constexpr const char* kTypeName = "CallsTheBase";
  static void reflect(TypeBuilder<CallsTheBase>&) {}
  void update() override {
    Behaviour::update();
    ++gUpdates;
  }
  void fixedUpdate() override {
    Behaviour::fixedUpdate();
    ++gFixedUpdates;
  }
  void lateUpdate() override {
    Behaviour::lateUpdate();
    ++gLateUpdates;
  }
};

// Overrides nothing itself: the calls come from its parent class.
class InheritsTheCalls : public CallsTheBase {
 public:
  static constexpr const char* kTypeName = "InheritsTheCalls";
  static void reflect(TypeBuilder<InheritsTheCalls>&) {}
};

// The parent is added before the child. The other way round the registry logs an error, as a test
// below shows.
void registerCallTypes() {
  auto& r = TypeRegistry::instance();
  r.add<CallsTheBase, Behaviour>();
  r.add<InheritsTheCalls, CallsTheBase>();
}

TEST(Registration, OverridesThatCallTheBaseKeepBeingCalledEveryFrame) {
  World::registerTypes(&registerCallTypes);
  struct Case {
    const char* how;
    bool fromScene;
  } cases[] = {{"addComponent", false}, {"scene file", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.how);
    // With both steps at 0.02 s a frame holds one fixed step, so fixedUpdate can be held to the
    // same count as update.
    World w(testing::WorldOptions{.fixedDeltaTime = 0.02f, .physicsStep = 0.02f});
    if (c.fromScene) {
      ASSERT_TRUE(w.loadSceneJson(R"({"objects": [
        {"name": "A", "components": [{"type": "CallsTheBase"}]},
        {"name": "B", "components": [{"type": "InheritsTheCalls"}]}]})"));
    } else {
      w.create("A")->addComponent<CallsTheBase>();
      w.create("B")->addComponent<InheritsTheCalls>();
    }
    // Cleared after the objects are made, so only calls from the ten frames below are counted.
    gUpdates = gFixedUpdates = gLateUpdates = 0;
    w.step(10);
    // Two objects over ten frames give 20. A call dropped from the frame after its first run would
    // give 2.
    EXPECT_EQ(gUpdates, 20);
    EXPECT_EQ(gLateUpdates, 20);
    EXPECT_EQ(gFixedUpdates, 20);
  }
}

TEST(Registration, TheOverriddenCallsAreKnownFromTheTypeAlone) {
  // No object and no registry entry is needed here: the answer comes from the class alone, and an
  // override inherited from a parent counts as well.
  EXPECT_TRUE(detail::kOverridesUpdate<InheritsTheCalls>);
  EXPECT_TRUE(detail::kOverridesLateUpdate<CallsTheBase>);
  EXPECT_FALSE(detail::kOverridesUpdate<Behaviour>);
  // Overrides one of the three calls, to show that each is detected on its own and does not bring
  // the others with it.
  struct OnlyFixed : Behaviour {
    void fixedUpdate() override {}
  };
  EXPECT_FALSE(detail::kOverridesUpdate<OnlyFixed>);
  EXPECT_TRUE(detail::kOverridesFixedUpdate<OnlyFixed>);
  EXPECT_FALSE(detail::kOverridesLateUpdate<OnlyFixed>);
}

// This class and its child are kept for one test. The registry is shared by the whole program, so
// registering either of them elsewhere would spoil the wrong order that the test needs.
class LateBase : public Behaviour {
 public:
  int speed = 0;
  static constexpr const char* kTypeName = "LateBase";
  static void reflect(TypeBuilder<LateBase>& t) { t.field("speed", &LateBase::speed); }
};
class EarlyChild : public LateBase {
 public:
  int extra = 0;
  static constexpr const char* kTypeName = "EarlyChild";
  static void reflect(TypeBuilder<EarlyChild>& t) { t.field("extra", &EarlyChild::extra); }
};

TEST(Registration, ABaseRegisteredAfterItsChildIsReportedAndItsFieldsStillReachTheChild) {
  auto& r = TypeRegistry::instance();
  r.add<Behaviour, Component>();  // already there: no change
  LogCapture log;
  // The returned entry is kept by reference and looked at again after the base arrives, so the
  // registry has to complete this same entry and not put a new one in its place.
  TypeInfo& child = r.add<EarlyChild, LateBase>();
  EXPECT_EQ(log.countContaining("EarlyChild is registered before its base type"), 1);
  // With the base still unknown the child has only its own field.
  EXPECT_EQ(child.findField("speed"), nullptr);
  r.add<LateBase, Behaviour>();
  ASSERT_NE(child.findField("speed"), nullptr) << "the inherited field joins when the base arrives";
  EXPECT_NE(child.findField("extra"), nullptr);
  // One error in all: adding the base later repairs the child without a further complaint.
  EXPECT_EQ(log.countLevel(LogLevel::Error), 1);
}

class Misspelt : public Behaviour {
 public:
  static constexpr const char* kTypeName = "Misspelt";
  int value = 0;
  // The capital R makes this a different function from the reflect that registration looks for. It
  // still compiles, so without the warning the field would just be absent.
  static void Reflect(TypeBuilder<Misspelt>& t) { t.field("value", &Misspelt::value); }
};
// Has a proper reflect, so the name it shares with the class above is the only thing to complain
// about.
class TakesANameTwice : public Behaviour {
 public:
  static constexpr const char* kTypeName = "Misspelt";
  static void reflect(TypeBuilder<TakesANameTwice>&) {}
};

TEST(Registration, ATypeWithoutReflectWarnsAndATakenNameIsAnError) {
  auto& r = TypeRegistry::instance();
  LogCapture log;
  TypeInfo& misspelt = r.add<Misspelt, Behaviour>();
  // The type is registered in spite of the warning, only without fields.
  EXPECT_TRUE(misspelt.fields.empty());
  EXPECT_EQ(log.countContaining("Misspelt has no reflect"), 1);
  r.add<TakesANameTwice, Behaviour>();
  EXPECT_EQ(log.countContaining("the name 'Misspelt' is taken by another type"), 1);
  // Both the pointer found by name and the reference from the first add have to lead to the same
  // entry, so the refused type has not overwritten it.
  EXPECT_EQ(r.find("Misspelt"), &misspelt) << "the first type keeps the name";
}

TEST(Registration, TheNameComesFromTheClass) {
  World::registerTypes(&registerCallTypes);
  const TypeInfo* t = TypeRegistry::instance().find("InheritsTheCalls");
  ASSERT_NE(t, nullptr);
  // The lookup goes by the text in kTypeName. Comparing the C++ type shows that the entry belongs
  // to this class and not to its parent, whose constant it hides.
  EXPECT_EQ(t->type, std::type_index(typeid(InheritsTheCalls)));
  ASSERT_NE(t->base, nullptr);
  EXPECT_EQ(t->base->name, "CallsTheBase");
}

}  // namespace
}  // namespace engine
