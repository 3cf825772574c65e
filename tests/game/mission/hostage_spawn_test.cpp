// HostageSpawn and Hostage2Spawn with their trigger volumes: waves ten seconds apart, whole-metre
// spots inside the rectangle, every copy handed to the radar, one run per level, and a spawner
// without what it needs logging one error and placing nothing.
#include "game/mission/hostage_spawn.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/physics/character_controller.h"
#include "engine/physics/physics.h"
#include "engine/testing/world.h"
#include "game/game_types.h"
#include "game/mission/hostage2_spawn.h"
#include "game/mission/hostage_radar.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

using namespace engine;

namespace {

// The comma expression registers the game's types and then yields true, so the registration runs
// while the file's globals are initialised, before a test body loads a scene by type name.
const bool kRegistered = (engine::testing::World::registerTypes(&registerGameTypes), true);

// A floor, a radar without a minimap (it only collects hostages here), two hidden templates,
// both spawner kinds switched off with their triggers, and the player.
std::string scene(const std::string& spawnerFields) {
  // The extra fields are pasted behind the last field of both spawners, so the text must be empty
  // or begin with a comma. A case may repeat a key that already stands here, such as
  // "bottomLeft_xLine": 0 followed by 10, and then counts on the later value taking effect.
  return R"({"objects": [
  { "name": "Floor", "transform": { "position": [0, -0.5, 0] },
    "components": [ { "type": "BoxCollider", "size": [60, 1, 60] } ] },
  { "id": "radar", "name": "Radar", "components": [ { "type": "HostageRadar" } ] },
  { "id": "purple", "name": "Purple", "active": false },
  { "id": "red", "name": "Red", "active": false },
  { "id": "four", "name": "Four", "components": [ { "type": "HostageSpawn", "enabled": false,
      "Hostage_Purple": {"ref": "purple"}, "Hostage_Purple_2": {"ref": "purple"},
      "Hostage_Red": {"ref": "red"}, "Hostage_Red_2": {"ref": "red"},
      "minimapHostageMarkers": {"ref": "radar"},
      "bottomLeft_xLine": 0, "upperRight_xLine": 10, "bottomLeft_zLine": -20, "upperRight_zLine": -10)" +
         spawnerFields + R"( } ] },
  { "id": "two", "name": "Two", "components": [ { "type": "Hostage2Spawn", "enabled": false,
      "PurpleHostage_Count": {"ref": "purple"}, "RedHostage_Count": {"ref": "red"},
      "minimapHostageMarkers": {"ref": "radar"},
      "bottomLeft_xLine": 0, "upperRight_xLine": 10, "bottomLeft_zLine": -20, "upperRight_zLine": -10)" +
         spawnerFields + R"( } ] },
  { "name": "Trigger4", "transform": { "position": [-3, 1, 4] }, "components": [
      { "type": "BoxCollider", "isTrigger": true, "size": [3, 4, 1] },
      { "type": "Hostage4SpawnTrigger", "hostageSpawn": {"ref": "four"} } ] },
  { "name": "Trigger2", "transform": { "position": [3, 1, 4] }, "components": [
      { "type": "BoxCollider", "isTrigger": true, "size": [3, 4, 1] },
      { "type": "HostageSpawnTrigger", "hostageSpawn": {"ref": "two"} } ] },
  { "name": "Player", "tag": "Player", "transform": { "position": [0, 1, 0] },
    "components": [ { "type": "CharacterController", "radius": 0.4, "height": 1.8 } ] },
  { "name": "Stray", "transform": { "position": [2, 1, 0] },
    "components": [ { "type": "CharacterController", "radius": 0.4, "height": 1.8 } ] } ]})";
}

// One scene per case, with helpers that move the walkers through a trigger volume and count what
// was placed. The engine world is a member, so each case starts without copies or radar entries of
// the one before.
struct SpawnWorld {
  engine::testing::World w;
  explicit SpawnWorld(const std::string& fields) {
    EXPECT_TRUE(w.loadSceneJson(scene(fields)));
    w.step();
  }
  int copies() {
    // A copy is recognised by the "(Clone)" suffix in its name and by being switched on itself.
    // The templates fail both conditions, so they never count, and a copy left inactive like its
    // template would not count either.
    int n = 0;
    for (GameObject* go : w.engine().liveObjects(false))
      if (go->name().find("(Clone)") != std::string::npos && go->activeSelf()) ++n;
    return n;
  }
  HostageRadar& radar() { return *w.find("Radar")->getComponent<HostageRadar>(); }
  // Puts both walkers in the lane of one trigger volume (x of its centre).
  void lane(float x) {
    // The volumes are 3 m wide, so for x = -3 the walkers stand at -3.5 and -2.5, both within -4.5
    // to -1.5. With a radius of 0.4 each they keep 0.2 m between them and do not push each other.
    // Setting z to 0 puts both back in front of the volume, whose near face is at 3.5. The physics
    // sync has to follow the direct position writes, before the step.
    w.find("Player")->transform().setPosition({x - 0.5f, 1, 0});
    w.find("Stray")->transform().setPosition({x + 0.5f, 1, 0});
    Physics::syncTransforms();
    w.step();
  }
  void walk(const char* who, float z) {
    auto* cc = w.find(who)->getComponent<CharacterController>();
    // At 0.1 m a frame the way from 0 to 3.6 takes about 36 frames; the cap of 600 ends the loop
    // if something blocks the walker. The small downward part holds the controller on the floor.
    // At 3.6 its centre is just past the near face at 3.5, and the three steps afterwards give the
    // trigger time to report.
    for (int i = 0; i < 600 && cc->transform().position().z < z; ++i) {
      cc->move({0, -0.05f, 0.1f});
      w.step();
    }
    w.step(3);
  }
  void walkBack(const char* who, float z) {
    auto* cc = w.find(who)->getComponent<CharacterController>();
    // The mirror image of walk: it stops once z is no longer above the target. At z 0 the walker
    // is clear of the volume, so the next walk is a real second entry.
    for (int i = 0; i < 600 && cc->transform().position().z > z; ++i) {
      cc->move({0, -0.05f, -0.1f});
      w.step();
    }
    w.step(3);
  }
};

}  // namespace

TEST(HostageSpawners, WavesComeTenSecondsApartAtWholeMetreSpotsInsideTheRectangle) {
  struct Case {
    const char* spawner;
    float laneX;  // the spawner's trigger volume
    int minNumber, maxNumber;
    int perWave, waves;
  };
  // A wave has one copy for each template slot: four on 'Four', two on 'Two'. The wave count
  // equals the number when both limits agree, and 1..2 expects a single wave, so the upper limit
  // is excluded when the two differ. The 0..0 row covers a spawner that starts but has no waves to
  // place.
  const Case cases[] = {
      {"Four", -3.0f, 1, 2, 4, 1}, {"Four", -3.0f, 2, 2, 4, 2}, {"Two", 3.0f, 1, 2, 2, 1},
      {"Two", 3.0f, 3, 3, 2, 3},   {"Two", 3.0f, 0, 0, 2, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.spawner) + " " + std::to_string(c.minNumber) + ".." +
                 std::to_string(c.maxNumber));
    std::string fields = ", \"Min_Number\": " + std::to_string(c.minNumber) +
                         ", \"Max_Number\": " + std::to_string(c.maxNumber);
    SpawnWorld s(fields);
    s.lane(c.laneX);
    s.walk("Stray", 3.6f);
    s.w.step(3);
    EXPECT_EQ(s.copies(), 0) << "only the player starts a spawner";

    s.walk("Player", 3.6f);
    s.w.step(2);  // the spawner's first frame
    EXPECT_EQ(s.copies(), c.waves > 0 ? c.perWave : 0) << "the first wave comes at once";
    // The checks straddle the ten-second mark: 9.5 s still shows one wave, and 0.7 s more makes
    // 10.2 s. A third wave is not due before 20 s, which is why the expectation stops at two.
    s.w.stepSeconds(9.5f);
    EXPECT_EQ(s.copies(), c.waves > 0 ? c.perWave : 0);
    s.w.stepSeconds(0.7f);
    EXPECT_EQ(s.copies(), c.perWave * std::min(c.waves, 2)) << "the second wave 10 s after the first";

    // Back through the volume and in again: the spawner runs its waves once.
    s.walkBack("Player", 0.0f);
    s.walk("Player", 3.6f);
    // Long enough for the third wave and for those of a wrongly repeated run. With 3..3 on 'Two'
    // the total must stay at 2 x 3 = 6 copies.
    s.w.stepSeconds(35.0f);
    EXPECT_EQ(s.copies(), c.perWave * c.waves);
    EXPECT_EQ(static_cast<int>(s.radar().hostages.size()), c.perWave * c.waves)
        << "every copy is on the radar";
    for (const auto& h : s.radar().hostages) {
      Vector3 p = h->position();
      // The upper bounds are exclusive: x from 0 to 10 gives 0 to 9, and z from -20 to -10 gives
      // -20 to -11. The height is fixed at 0.32.
      EXPECT_EQ(p.x, std::floor(p.x));
      EXPECT_GE(p.x, 0.0f);
      EXPECT_LE(p.x, 9.0f);
      EXPECT_GE(p.z, -20.0f);
      EXPECT_LE(p.z, -11.0f);
      EXPECT_FLOAT_EQ(p.y, 0.32f);
    }
  }
}

TEST(HostageSpawners, AMissingTemplateOrAnInvertedAreaLogsOneErrorAndSpawnsNothing) {
  struct Case {
    const char* what;
    const char* fields;
  };
  // Both spawners receive every row, which is why the first one clears a field of each kind.
  const Case cases[] = {
      {"no second red template", R"(, "Hostage_Red_2": null, "RedHostage_Count": null)"},
      {"x bounds swapped", R"(, "bottomLeft_xLine": 10, "upperRight_xLine": 0)"},
      {"z bounds swapped", R"(, "bottomLeft_zLine": -10, "upperRight_zLine": -20)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SpawnWorld s(c.fields);
    // Messages from loading the scene are dropped, so the counts below cover only what entering
    // the volumes causes.
    s.w.log().clear();
    s.lane(-3.0f);
    s.walk("Player", 3.6f);
    // Changing lanes also returns the player to z 0, so the second walk enters the other volume
    // from the front.
    s.lane(3.0f);
    s.walk("Player", 3.6f);
    s.w.stepSeconds(25.0f);
    EXPECT_EQ(s.copies(), 0);
    // The object's name in the message keeps the two spawners apart. Exactly one means the error
    // is not repeated during the 25 s, in which two more waves would have been due.
    EXPECT_EQ(s.w.log().countContaining("HostageSpawn on 'Four'"), 1);
    EXPECT_EQ(s.w.log().countContaining("Hostage2Spawn on 'Two'"), 1);
    EXPECT_EQ(s.radar().hostages.size(), 0u);
  }
}
