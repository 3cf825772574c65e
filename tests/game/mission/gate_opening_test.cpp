// The gate prefab: anything passing its sensor opens it (the tag is not looked at) and hides
// its message; the message zone in front shows the message to the player's detector.
#include "engine/anim/animator.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/testing/world.h"
#include "game/game_types.h"
#include "tests/game/flow/find_any.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Builds a world with the gate prefab and one walker of a chosen tag, parked at z = -20 away from
// both trigger zones. The tests jump the walker into a zone, step, and read the message panel, the
// animator state and the height of the gate. Each tag gets a fresh world, so a gate opened by one
// walker cannot affect the next.
struct GateWorld {
  engine::testing::World world;
  explicit GateWorld(const std::string& tag) {
    engine::testing::World::registerTypes(&registerGameTypes);
    world.loadSceneJson(R"({"objects": [
      {"prefab": "prefabs/devices/gate.json", "id": "gate"},
      {"name": "Walker", "tag": ")" +
                        tag + R"(", "transform": {"position": [0, 1, -20]},
       "components": [{"type": "SphereCollider", "radius": 0.3}, {"type": "Rigidbody", "useGravity": false}]}]})");
    world.step();
  }
  engine::GameObject& object(const char* path) { return *findAny(world.engine(), path); }
  void moveWalkerTo(float z) {
    world.find("Walker")->transform().setPosition({0, 1, z});
    world.step(3);
  }
  float gateHeight() { return object("GateDoor/Gate").transform().localPosition().y; }
};

}  // namespace

TEST(GateOpening, AnythingPassingTheSensorOpensTheGateAndHidesItsMessage) {
  for (const char* tag : {"Enemy Skeleton", "Player", "Untagged", "Boxes"}) {
    GateWorld g(tag);
    // Switched on by hand so that hiding it is a visible change.
    g.object("GateDoor/Message/Panel").setActive(true);
    // The jump from z = -20 skips the message zone at z = -6, so only the sensor acts on the
    // panel.
    g.moveWalkerTo(-1.5f);  // inside the sensor
    EXPECT_FALSE(g.object("GateDoor/Message/Panel").activeSelf()) << tag;
    g.world.stepSeconds(2.0f);
    EXPECT_EQ(g.object("GateDoor").getComponent<engine::Animator>()->currentStateName(), "Open") << tag;
    EXPECT_NEAR(g.gateHeight(), 3.6f, 1e-3f) << tag;
  }
}

TEST(GateOpening, TheMessageZoneShowsTheMessageToMetalOnly) {
  for (const char* tag : {"METAL", "Player"}) {
    GateWorld g(tag);
    g.moveWalkerTo(-6.0f);
    // One comparison covers both tags: the panel must be on for METAL and off for Player.
    EXPECT_EQ(g.object("GateDoor/Message/Panel").activeSelf(), std::string(tag) == "METAL") << tag;
    EXPECT_NEAR(g.gateHeight(), 0.0f, 1e-3f) << "the message zone does not open the gate";
  }
}
