// The hit-direction arrows: each hit shows one arrow on the attacker's side of the screen, turned
// toward it; a hit that names no attacker takes the nearest enemy; the arrows fade away.
#include "game/player/damage_direction_marker.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/testing/world.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "game/game_types.h"
#include "game/player/player_manager.h"

#include <gtest/gtest.h>

#include <fmt/format.h>

#include <string>

using namespace engine;

namespace {

// The player at the origin looking down +Z, its HUD with two arrows; `extra` adds objects.
std::string sceneJson(const std::string& extra = "") {
  return R"({ "objects": [
    { "id": "player", "name": "Player", "components": [
        { "type": "AudioSource", "playOnAwake": false },
        { "type": "PlayerManager", "reGenerate": 0, "damageMarker": { "ref": "markers" } } ] },
    { "name": "HUD", "components": [ { "type": "Canvas" } ], "children": [
      { "id": "markers", "name": "DamageMarkers",
        "components": [ { "type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1] },
                        { "type": "DamageDirectionMarker", "view": { "ref": "player" }, "showTime": 1.0,
                          "radiusX": 700, "radiusY": 400 } ],
        "children": [
          { "name": "A", "components": [ { "type": "RectTransform" }, { "type": "Image" } ] },
          { "name": "B", "components": [ { "type": "RectTransform" }, { "type": "Image" } ] } ] } ] })" +
         extra + " ] }";
}

struct MarkerWorld {
  engine::testing::World w;
  MarkerWorld(const std::string& extra = "") {
    engine::testing::World::registerTypes(&registerGameTypes);
    EXPECT_TRUE(w.loadSceneJson(sceneJson(extra)));
    w.step();
    manager().currentPlayerHealth = 100.0f;
  }
  PlayerManager& manager() { return *w.find("Player")->getComponent<PlayerManager>(); }
  DamageDirectionMarker& marker() { return *w.find("DamageMarkers")->getComponent<DamageDirectionMarker>(); }
  GameObject* shownArrow() {
    for (const char* name : {"A", "B"})
      if (GameObject* o = w.find(name); o && o->activeSelf()) return o;
    return nullptr;
  }
};

}  // namespace

TEST(DamageDirectionMarker, PointsEachHitAtItsAttackersSideOfTheScreen) {
  struct Case {
    const char* what;
    Vector3 attacker;
    float bearing;
    Vector2 at;  // where the arrow sits, canvas units from the centre
  };
  const Case cases[] = {
      {"ahead", {0, 1, 5}, 0.0f, {0, 400}},
      {"to the right", {5, 0, 0}, 90.0f, {700, 0}},
      {"behind", {0, 2, -5}, 180.0f, {0, -400}},
      {"to the left", {-5, 0, 0}, -90.0f, {-700, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    MarkerWorld m;
    EXPECT_NEAR(std::abs(m.marker().bearingTo(c.attacker)), std::abs(c.bearing), 0.01f);
    m.manager().TakeDamageFrom(5, c.attacker);
    EXPECT_FLOAT_EQ(m.manager().currentPlayerHealth, 90.0f);  // the damage itself is unchanged
    GameObject* arrow = m.shownArrow();
    ASSERT_NE(arrow, nullptr);
    const auto* rect = arrow->getComponent<RectTransform>();
    EXPECT_NEAR(rect->anchoredPosition.x, c.at.x, 0.5f);
    EXPECT_NEAR(rect->anchoredPosition.y, c.at.y, 0.5f);
    // The arrow's nose (up the image) turns clockwise by the bearing.
    EXPECT_NEAR(std::abs(std::remainder(rect->rotation() + c.bearing, 360.0f)), 0.0f, 0.5f);
  }
}

TEST(DamageDirectionMarker, AHitWithoutAnAttackerPointsAtTheNearestEnemyOrShowsNothing) {
  {
    SCOPED_TRACE("enemies behind and far ahead");
    MarkerWorld m(R"(, { "name": "Near", "tag": "Enemy", "transform": { "position": [0, 0, -3] } },
                     { "name": "Far", "tag": "Enemy", "transform": { "position": [0, 0, 20] } })");
    m.manager().TakeDamage(5);
    GameObject* arrow = m.shownArrow();
    ASSERT_NE(arrow, nullptr);
    EXPECT_LT(arrow->getComponent<RectTransform>()->anchoredPosition.y, -399.0f);
  }
  {
    SCOPED_TRACE("no enemy at all (the level timer's damage)");
    MarkerWorld m;
    m.manager().TakeDamage(5);
    EXPECT_EQ(m.marker().showing(), 0);
    EXPECT_FLOAT_EQ(m.manager().currentPlayerHealth, 90.0f);
  }
}

TEST(DamageDirectionMarker, ArrowsFadeOutAndTheOldestMakesWayForANewHit) {
  MarkerWorld m;
  m.manager().TakeDamageFrom(1, {5, 0, 0});
  m.w.stepSeconds(0.3f);
  m.manager().TakeDamageFrom(1, {-5, 0, 0});
  EXPECT_EQ(m.marker().showing(), 2);
  m.manager().TakeDamageFrom(1, {0, 0, -5});  // two arrows only: the first (right) one moves
  EXPECT_EQ(m.marker().showing(), 2);
  EXPECT_LT(m.w.find("A")->getComponent<RectTransform>()->anchoredPosition.y, -399.0f);
  m.w.stepSeconds(0.75f);
  const float alpha = m.w.find("B")->getComponent<Image>()->color.a;
  EXPECT_GT(alpha, 0.0f);
  EXPECT_LT(alpha, 1.0f);  // fading over the second half of its second
  m.w.stepSeconds(0.5f);
  EXPECT_EQ(m.marker().showing(), 0);
  EXPECT_EQ(m.shownArrow(), nullptr);
}
