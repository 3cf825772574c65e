// Grenades: the throw's strength from the time held, the drawn path against a real throw in the
// Bullet world, the stock and its panel, bounce sounds, and what the explosion does to hit
// zones, the player and loose bodies.
#include "arsenal_fixture.h"

#include "engine/audio/audio_system.h"
#include "engine/physics/physics.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/line_renderer.h"
#include "engine/ui/text.h"
#include "game/enemies/enemies_health.h"
#include "game/enemies/enemy_damage.h"
#include "game/player/player_manager.h"
#include "game/weapons/grenade.h"
#include "game/weapons/grenade_throw.h"

#include <gtest/gtest.h>

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

using namespace engine;
using namespace weapons_test;
using namespace arsenal_test;

namespace {

struct ThrowWorld {
  explicit ThrowWorld(const std::string& extraObjects = "", const std::string& throwFields = "") {
    registerArsenalTestTypes();
    EXPECT_TRUE(w.load(scene(arsenalBaseObjects() + extraObjects + arsenalObject(throwFields))));
    w.step();
  }
  Grenade_Throw& thrower() { return *w.find("Arsenal")->getComponent<Grenade_Throw>(); }
  GameObject* grenade() { return w.findNamed("Grenade(Clone)"); }
  // Holds G for `frames` frames, then lets go.
  void throwAfter(int frames) {
    w.input().hold(Key::G);
    w.step(frames);
    w.input().release(Key::G);
    w.step();
  }
  WeaponsWorld w;
};

}  // namespace

TEST(Grenade_Throw, ReleaseSpeedGrowsWithTheTimeHeldUpToTheCap) {
  struct Case {
    const char* what;
    int framesHeld;
    float speed;
  };
  // The charge counts every frame from the press to the release frame, both included.
  const Case cases[] = {
      {"a tap", 1, 2.0f / 60.0f * 10.0f}, {"one second", 59, 10.0f}, {"two and a half seconds", 149, 20.0f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ThrowWorld t;
    t.throwAfter(c.framesHeld);
    GameObject* g = t.grenade();
    ASSERT_NE(g, nullptr);
    t.w.step();  // the velocity change lands in the next physics step
    // Level view: the throw leaves at 45 degrees, so the horizontal speed carries the throw's
    // strength untouched by gravity.
    const Vector3 v = g->getComponent<Rigidbody>()->velocity();
    EXPECT_NEAR(std::hypot(v.x, v.z) * std::sqrt(2.0f), c.speed, 0.05f);
    EXPECT_EQ(t.thrower().totalThrows, 4);
    EXPECT_FALSE(t.w.find("Arsenal/Line")->getComponent<LineRenderer>()->enabled());
  }
}

TEST(Grenade_Throw, TheDrawnPathStopsGrowingAtTheCap) {
  ThrowWorld t;
  t.w.input().hold(Key::G);
  t.w.step(2);
  auto* line = t.w.find("Arsenal/Line")->getComponent<LineRenderer>();
  EXPECT_TRUE(line->enabled());
  ASSERT_EQ(line->positionCount(), Grenade_Throw::kPathPoints);
  t.w.stepSeconds(2.2f);
  const Vector3 capped = line->positions[10];
  t.w.stepSeconds(1.0f);
  EXPECT_EQ(line->positions[10], capped);
  EXPECT_TRUE(t.thrower().isCharging);
}

TEST(Grenade_Throw, ThePredictedPathMeetsTheFloorWhereTheThrownGrenadeFirstLands) {
  ThrowWorld t;
  t.w.input().hold(Key::G);
  t.w.step(50);
  t.w.input().release(Key::G);
  t.w.step();
  const std::vector<Vector3> path = t.w.find("Arsenal/Line")->getComponent<LineRenderer>()->positions;
  GameObject* g = t.grenade();
  ASSERT_NE(g, nullptr);
  // The grenade's centre touches down one radius above the floor.
  const float touchY = 0.07f;
  Vector3 predicted{};
  bool crossed = false;
  for (size_t i = 1; i < path.size() && !crossed; ++i) {
    if (path[i].y <= touchY && path[i - 1].y > touchY) {
      const float f = (path[i - 1].y - touchY) / (path[i - 1].y - path[i].y);
      predicted = path[i - 1] + (path[i] - path[i - 1]) * f;
      crossed = true;
    }
  }
  ASSERT_TRUE(crossed);
  auto* audio = t.w.engine().system<AudioSystem>();
  Vector3 landed{};
  for (int frame = 0; frame < 240; ++frame) {
    t.w.step();
    if (audio->timesPlayed("audio/grenade_bounce_ground.wav") > 0) {
      landed = g->transform().position();
      break;
    }
  }
  ASSERT_GT(audio->timesPlayed("audio/grenade_bounce_ground.wav"), 0) << "the grenade never landed";
  EXPECT_NEAR(landed.x, predicted.x, 0.25f);
  EXPECT_NEAR(landed.z, predicted.z, 0.25f);
}

// The labyrinth's floor is a triangle mesh with no thickness, built by the level builder.
TEST(Grenade, AGrenadeThrownInALabyrinthLandsOnItsMeshFloor) {
  WeaponsWorld w;
  registerArsenalTestTypes();
  // A 5 x 5 hall of 4 m cells under a ceiling; the thrower stands in the middle of its south cell.
  const std::string level = R"({ "name": "MeshFloor", "maze": { "rows": [
      "#######", "#.....#", "#.....#", "#.....#", "#.....#", "#.....#", "#######" ],
      "origin": [-14, 0, -6], "props": false }, "objects": [)" +
                            arsenalBaseObjects(false) + arsenalObject("") + "\n    ] }";
  ASSERT_TRUE(w.load(level));
  w.step();
  struct Case {
    const char* what;
    int framesHeld;
    float pitch;  // degrees the camera looks down; the throw itself leans up by 45
  };
  const Case cases[] = {{"a short lob", 5, 0.0f},
                        {"a full-strength throw at the ceiling", 120, 0.0f},
                        {"a full-strength throw straight at the far wall", 120, 89.0f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    w.find("Camera")->transform().setLocalEulerAngles({c.pitch, 0.0f, 0.0f});
    w.input().hold(Key::G);
    w.step(c.framesHeld);
    w.input().release(Key::G);
    w.step();
    ASSERT_NE(w.findNamed("Grenade(Clone)"), nullptr);
    float lowest = 10.0f, highest = 0.0f, farthest = -10.0f;
    for (int frame = 0; frame < 150; ++frame) {
      w.step();
      GameObject* g = w.findNamed("Grenade(Clone)");
      if (!g) break;  // it went off
      const Vector3 p = g->transform().position();
      lowest = std::min(lowest, p.y), highest = std::max(highest, p.y), farthest = std::max(farthest, p.z);
    }
    EXPECT_GT(lowest, 0.0f) << "the grenade went through the floor";
    EXPECT_LT(highest, 4.0f) << "the grenade went through the ceiling";
    EXPECT_LT(farthest, 18.0f) << "the grenade went through the far wall";
    w.step(300);  // this one explodes and goes before the next throw
  }
}

TEST(Grenade_Throw, TheLastGrenadeEmptiesTheLabelsAndTheNextPressOpensThePanel) {
  ThrowWorld t("", R"("totalThrows": 1)");
  EXPECT_EQ(t.w.find("GrenadeCount")->getComponent<Text>()->text, " 1");
  t.throwAfter(10);
  t.w.step();
  EXPECT_EQ(t.thrower().totalThrows, 0);
  EXPECT_EQ(t.w.find("GrenadeCount")->getComponent<Text>()->text, " 0");
  EXPECT_EQ(t.thrower().GetGrenade, 5);
  EXPECT_NE(t.w.find("GrenadeOffer")->getComponent<Text>()->text.find('5'), std::string::npos);
  EXPECT_FALSE(t.thrower().GrenadeEarnPanel->activeSelf());
  t.w.input().press(Key::G);
  t.w.step();
  EXPECT_TRUE(t.thrower().GrenadeEarnPanel->activeSelf());
  EXPECT_EQ(t.w.countNamed("Grenade(Clone)"), 1);  // only the one thrown
}

TEST(Grenade, BouncesSoundOncePerContactByWhatWasHit) {
  struct Case {
    const char* tag;
    int groundSounds, wallSounds;
  };
  const Case cases[] = {{"Ground", 1, 0}, {"Walls", 0, 1}, {"Untagged", 0, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tag);
    registerArsenalTestTypes();
    WeaponsWorld w;
    ASSERT_TRUE(w.load(scene(fmt::format(R"(
      {{ "name": "Slab", "tag": "{}", "transform": {{ "position": [0, 0, 0] }}, "components": [ {{ "type": "BoxCollider", "size": [6, 1, 6] }} ] }},
      {{ "prefab": "prefabs/weapons/grenade.json", "transform": {{ "position": [0, 1.0, 0] }} }})",
                                         c.tag))));
    // Lands, settles and rests on the slab for the rest of its fuse.
    w.stepSeconds(3.5f);
    auto* audio = w.engine().system<AudioSystem>();
    EXPECT_EQ(audio->timesPlayed("audio/grenade_bounce_ground.wav"), c.groundSounds);
    EXPECT_EQ(audio->timesPlayed("audio/grenade_bounce_wall.wav"), c.wallSounds);
  }
}

namespace {

// A melee hit zone (box of 1 m) centred `distance` metres along +X from the grenade at the origin.
std::string zoneAt(const char* name, float distance) {
  return fmt::format(R"(
      {{ "id": "{0}", "name": "{0}", "transform": {{ "position": [{1}, 0.5, 0] }},
        "components": [ {{ "type": "EnemiesHealth", "enemyHP": 1000 }}, {{ "type": "BoxCollider", "size": [1, 1, 1] }},
                        {{ "type": "Hitbox", "enemyHealth": {{ "ref": "{0}" }} }} ] }},)",
                     name, distance);
}

}  // namespace

TEST(Grenade, TheBlastHurtsEveryHitZoneThatReachesIntoItsRadiusAndThePlayer) {
  registerArsenalTestTypes();
  WeaponsWorld w;
  ASSERT_TRUE(w.load(scene(zoneAt("Near", 2.0f) + zoneAt("Edge", 5.4f) + zoneAt("Far", 5.6f) + R"(
      { "id": "soldier", "name": "Soldier", "transform": { "position": [0, 0.5, -3] },
        "children": [
          { "name": "Head", "transform": { "position": [0, 1, 0] }, "components": [ { "type": "SphereCollider", "radius": 0.2 },
              { "type": "Scifi_HitBox", "enemyHealth": { "ref": "soldier" } } ] },
          { "name": "Chest", "components": [ { "type": "BoxCollider", "size": [0.6, 0.8, 0.4] },
              { "type": "Scifi_HitBox", "enemyHealth": { "ref": "soldier" } } ] } ],
        "components": [ { "type": "EnemyDamage", "enemyHP": 1000 } ] },
      { "id": "player", "name": "PlayerBody", "transform": { "position": [0, 1, 3] },
        "components": [ { "type": "CharacterController" }, { "type": "PlayerManager", "enabled": false } ] },
      { "id": "far", "name": "FarPlayer", "transform": { "position": [0, 1, 9] },
        "components": [ { "type": "CharacterController" }, { "type": "PlayerManager", "enabled": false } ] },
      { "prefab": "prefabs/weapons/grenade.json", "transform": { "position": [0, 0.5, 0] },
        "overrides": { "Grenade": { "delay": 0.1 }, "Rigidbody": { "isKinematic": true } } })")));
  auto* near = w.find("PlayerBody")->getComponent<PlayerManager>();
  auto* far = w.find("FarPlayer")->getComponent<PlayerManager>();
  near->currentPlayerHealth = 100.0f;
  far->currentPlayerHealth = 100.0f;
  w.stepSeconds(0.3f);
  EXPECT_EQ(w.countNamed("Grenade"), 0);
  EXPECT_EQ(w.countNamed("GrenadeExplosion(Clone)"), 1);
  EXPECT_EQ(w.find("Near")->getComponent<EnemiesHealth>()->enemyHP, 1000 - 110);
  // The edge zone's near face is 4.9 m away: inside. The far one starts at 5.1 m.
  EXPECT_EQ(w.find("Edge")->getComponent<EnemiesHealth>()->enemyHP, 1000 - 110);
  EXPECT_EQ(w.find("Far")->getComponent<EnemiesHealth>()->enemyHP, 1000);
  // Two zones of one soldier in the blast: hurt once per zone.
  EXPECT_EQ(w.find("Soldier")->getComponent<EnemyDamage>()->enemyHP, 1000 - 220);
  // The blast lowers the health by its damage, then TakeDamage takes twice that again.
  EXPECT_FLOAT_EQ(near->currentPlayerHealth, 100.0f - 20.0f - 40.0f);
  EXPECT_FLOAT_EQ(far->currentPlayerHealth, 100.0f);
}

TEST(Grenade, TheBlastPushesBoxesAwayWithStrengthFallingOffWithDistance) {
  registerArsenalTestTypes();
  WeaponsWorld w;
  ASSERT_TRUE(w.load(scene(R"(
      { "name": "Floor", "transform": { "position": [0, -0.5, 0] }, "components": [ { "type": "BoxCollider", "size": [40, 1, 40] } ] },
      { "name": "Close", "transform": { "position": [1.5, 0.25, 0] },
        "components": [ { "type": "BoxCollider", "size": [0.5, 0.5, 0.5] }, { "type": "Rigidbody", "mass": 1 } ] },
      { "name": "Mid", "transform": { "position": [0, 0.25, -3.5] },
        "components": [ { "type": "BoxCollider", "size": [0.5, 0.5, 0.5] }, { "type": "Rigidbody", "mass": 1 } ] },
      { "name": "Out", "transform": { "position": [-7, 0.25, 0] },
        "components": [ { "type": "BoxCollider", "size": [0.5, 0.5, 0.5] }, { "type": "Rigidbody", "mass": 1 } ] },
      { "prefab": "prefabs/weapons/grenade.json", "transform": { "position": [0, 0.25, 0] },
        "overrides": { "Grenade": { "delay": 0.5 }, "Rigidbody": { "isKinematic": true } } })")));
  w.stepSeconds(0.45f);  // the boxes settle on the floor
  w.stepSeconds(0.1f);
  const Vector3 close = w.find("Close")->getComponent<Rigidbody>()->velocity();
  const Vector3 mid = w.find("Mid")->getComponent<Rigidbody>()->velocity();
  const Vector3 out = w.find("Out")->getComponent<Rigidbody>()->velocity();
  EXPECT_GT(close.x, 0.5f);  // away from the blast, along +X
  EXPECT_LT(mid.z, -0.1f);   // along -Z
  EXPECT_GT(close.x, -mid.z);
  EXPECT_NEAR(out.magnitude(), 0.0f, 1e-3f);
}
