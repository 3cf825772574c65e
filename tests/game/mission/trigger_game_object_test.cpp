// The great exit door opens for a walking character (an object carrying the walker component,
// looked up by its type name) and for nothing else.
#include "game/mission/trigger_game_object.h"
#include "engine/anim/animator.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/reflection.h"
#include "engine/core/transform.h"
#include "engine/testing/world.h"
#include "game/game_types.h"
#include "tests/game/flow/find_any.h"

#include <gtest/gtest.h>

namespace {

// Stands in for the walker until its own component is registered under that name.
class TestWalker : public engine::Behaviour {
 public:
  // The walker's name (a literal, so its data ends in a NUL).
  static constexpr const char* kTypeName = triggerGameObject::kWalkerType.data();
  static void reflect(engine::TypeBuilder<TestWalker>&) {}
};

void registerWalker() {
  auto& r = engine::TypeRegistry::instance();
  if (!r.find(triggerGameObject::kWalkerType)) r.add<TestWalker, engine::Behaviour>();
}

}  // namespace

TEST(triggerGameObject, OpensForAWalkerAndNothingElse) {
  engine::testing::World::registerTypes(&registerGameTypes);
  engine::testing::World::registerTypes(&registerWalker);
  for (bool walker : {true, false}) {
    engine::testing::World w;
    std::string extra = walker ? R"(, {"type": "MovementScript"})" : "";
    ASSERT_TRUE(w.loadSceneJson(R"({"objects": [
      {"prefab": "prefabs/devices/exit_door.json", "id": "door"},
      {"name": "Walker", "tag": "Player", "transform": {"position": [0, 1, -20]},
       "components": [{"type": "SphereCollider", "radius": 0.3}, {"type": "Rigidbody", "useGravity": false})" +
                                extra + R"(]}]})"));
    w.step();
    w.find("Walker")->transform().setPosition({0, 1.5f, -2.5f});
    w.stepSeconds(3.0f);
    EXPECT_EQ(w.log().count("Triggered Winning HUGE DOOR"), walker ? 1 : 0);
    const char* expected = walker ? "Open" : "Closed";
    EXPECT_EQ(findAny(w.engine(), "ExitDoor")->getComponent<engine::Animator>()->currentStateName(),
              expected);
    EXPECT_EQ(findAny(w.engine(), "ExitDoor/Lock")->getComponent<engine::Animator>()->currentStateName(),
              expected);
  }
}
