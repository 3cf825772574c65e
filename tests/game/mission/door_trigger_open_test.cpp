// The floor switch prefab: each step of the player starts its own sequence, so two steps 3 s
// apart lower the wall at 5 s and 8 s and raise it at 25 s and 28 s, with a sound each time;
// anything but the player leaves the switch alone.
#include "engine/audio/audio_system.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/testing/world.h"
#include "game/game_types.h"
#include "tests/game/flow/find_any.h"

#include <gtest/gtest.h>

#include <string>

namespace {

std::string scene(const char* walkerTag) {
  return std::string(R"({"objects": [
    {"prefab": "prefabs/devices/floor_switch.json", "id": "switch"},
    {"name": "Walker", "tag": ")") +
         walkerTag + R"(", "transform": {"position": [10, 0.4, 0]},
     "components": [{"type": "SphereCollider", "radius": 0.3}, {"type": "Rigidbody", "useGravity": false}]}]})";
}

struct SwitchWorld {
  engine::testing::World world{{.fixedDeltaTime = 0.05f}};
  explicit SwitchWorld(const char* tag) {
    engine::testing::World::registerTypes(&registerGameTypes);
    world.loadSceneJson(scene(tag));
    world.step();
  }
  void stepOn() {
    world.find("Walker")->transform().setPosition({0, 0.4f, 0});
    world.step(2);
  }
  void stepOff() { world.find("Walker")->transform().setPosition({10, 0.4f, 0}); }
  int sounds() { return world.engine().system<engine::AudioSystem>()->timesPlayed("audio/wall_move.ogg"); }
  float wallHeight() {
    return findAny(world.engine(), "FloorSwitch/SinkingWall/Wall")->transform().localPosition().y;
  }
};

}  // namespace

TEST(DoorTriggerOpen, TwoStepsThreeSecondsApartLowerAndRaiseTheWallTwice) {
  SwitchWorld s("Player");
  s.stepOn();  // t = 0
  s.stepOff();
  s.world.stepSeconds(2.9f);
  s.stepOn();  // t = 3
  s.stepOff();
  struct Mark {
    float at;  // seconds since the first step
    int sounds;
  };
  float now = 3.1f;
  for (Mark m : {Mark{4.9f, 0}, Mark{5.2f, 1}, Mark{7.9f, 1}, Mark{8.2f, 2}, Mark{24.9f, 2}, Mark{25.2f, 3},
                 Mark{27.9f, 3}, Mark{28.2f, 4}}) {
    s.world.stepSeconds(m.at - now);
    now = m.at;
    EXPECT_EQ(s.sounds(), m.sounds) << "at " << m.at << " s";
    if (m.at == 7.9f) EXPECT_LT(s.wallHeight(), -2.0f) << "the wall is down";
  }
  s.world.stepSeconds(3.0f);
  EXPECT_NEAR(s.wallHeight(), 2.0f, 1e-3f) << "and up again";
}

TEST(DoorTriggerOpen, OnlyThePlayerPressesTheSwitch) {
  SwitchWorld s("Enemy Skeleton");
  s.stepOn();
  s.world.stepSeconds(8.0f);
  EXPECT_EQ(s.sounds(), 0);
  EXPECT_NEAR(s.wallHeight(), 2.0f, 1e-3f);
}
