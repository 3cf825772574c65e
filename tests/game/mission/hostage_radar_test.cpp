// HostageRadar and MapVisible: where markers sit on the round minimap (inside, or on the rim for
// a far hostage behind a wall), markers leaving with their hostages, and the timed map reveal
// with its cool-down and the M key.
#include "game/mission/hostage_radar.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/input/input_system.h"
#include "engine/testing/world.h"
#include "engine/ui/rect_transform.h"
#include "game/game_types.h"
#include "game/mission/map_visible.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

// Checks the minimap radar and the timed map reveal in small scenes written as JSON. The game
// types are registered while this constant is initialised, before a test loads a scene that names
// them. The radar tests first check the placement arithmetic by itself, then compare the marker
// and hostage lists after steps, since markers are made and dropped as the world runs. The map
// tests call the reveal or press its key and follow the map and its button along the clock.
const bool kRegistered = (engine::testing::World::registerTypes(&registerGameTypes), true);

// An overhead camera 28 m across over the origin, a 200 x 160 minimap (radius 76), a wall, a
// hostage 5 m north of the centre and one 50 m east behind the wall.
constexpr const char* kRadarScene = R"({"objects": [
  { "id": "cam", "name": "MinimapCamera", "transform": { "position": [0, 3.85, 0], "rotation": [90, 0, 0] },
    "components": [ { "type": "Camera", "orthographic": true, "orthographicSize": 14,
                      "targetTexture": "textures/minimap.rt.json" } ] },
  { "name": "Wall", "transform": { "position": [20, 2, 0] }, "components": [ { "type": "BoxCollider", "size": [1, 4, 10] } ] },
  { "id": "near", "name": "Near", "transform": { "position": [0, 0, 5] } },
  { "id": "far", "name": "Far", "transform": { "position": [50, 0, 0] } },
  { "id": "hud", "name": "HUD", "components": [
      { "type": "Canvas" },
      { "type": "HostageRadar", "minimapCamera": {"ref": "cam"}, "minimapMask": {"ref": "hud/Mask"},
        "markerPrefab": {"ref": "hud/Marker"}, "hostages": [ {"ref": "near"}, {"ref": "far"} ] } ],
    "children": [
      { "name": "Mask", "components": [ { "type": "RectTransform", "sizeDelta": [200, 160] } ] },
      { "name": "Marker", "active": false, "components": [ { "type": "RectTransform", "sizeDelta": [20, 20] } ] } ] } ]})";

struct RadarWorld {
  engine::testing::World w;
  RadarWorld() {
    EXPECT_TRUE(w.loadSceneJson(kRadarScene));
    w.step(2);
  }
  HostageRadar& radar() { return *w.find("HUD")->getComponent<HostageRadar>(); }
};

}  // namespace

TEST(HostageRadar, PlacesMarkersInsideTheCircleOrOnItsRimPointingAtTheirHostages) {
  struct Case {
    float vx, vy;
    Vector2 position;
    float rotation;
  };
  // The offset from the viewport centre (0.5, 0.5) is scaled by the mask size, then held to the
  // radius. In the third case 50/160 * 160 = 50 stays inside; in the last -1.5 * 160 = -240 is cut
  // to -76. The rotation is the angle of the direction less 90 degrees, so up gives 0, right -90
  // and down -180.
  const Case cases[] = {
      {0.5f, 0.5f, {0, 0}, -90.0f},                  // at the centre: atan2(0, 0) is 0
      {1.5f, 0.5f, {76, 0}, -90.0f},                 // far right: held on the rim
      {0.5f, 0.5f + 50.0f / 160.0f, {0, 50}, 0.0f},  // straight above, inside
      {0.5f, -1.0f, {0, -76}, -180.0f},              // far below
  };
  for (const Case& c : cases) {
    auto p = HostageRadar::place(c.vx, c.vy, {200, 160}, 76.0f);
    EXPECT_NEAR(p.position.x, c.position.x, 1e-3f) << c.vx << "," << c.vy;
    EXPECT_NEAR(p.position.y, c.position.y, 1e-3f) << c.vx << "," << c.vy;
    EXPECT_NEAR(p.rotation, c.rotation, 1e-3f) << c.vx << "," << c.vy;
  }

  RadarWorld r;
  HostageRadar& radar = r.radar();
  // The smaller side is 160, so the radius is 0.95 * 80 = 76.
  EXPECT_FLOAT_EQ(radar.radius, 76.0f) << "0.95 of half the smaller side";
  ASSERT_EQ(radar.markers.size(), 2u);
  RectTransform& near = *radar.markers[0];
  EXPECT_NEAR(near.anchoredPosition.x, 0.0f, 0.01f);
  // An orthographic size of 14 is half the view height, so 28 m span the 160 units and 5 m come to
  // about 28.6, well within the radius of 76.
  EXPECT_NEAR(near.anchoredPosition.y, 5.0f / 28.0f * 160.0f, 0.05f) << "5 m north inside the circle";
  EXPECT_NEAR(near.rotation(), 0.0f, 0.01f);
  RectTransform& far = *radar.markers[1];
  EXPECT_NEAR(far.anchoredPosition.x, 76.0f, 0.01f) << "50 m east, behind the wall: on the rim";
  EXPECT_NEAR(far.anchoredPosition.y, 0.0f, 0.01f);
  EXPECT_TRUE(far.gameObject().activeSelf()) << "a copy of the hidden template is switched on";
  // The template sits directly under the HUD, yet its copies must hang under the mask.
  EXPECT_EQ(&far.transform().parent()->gameObject(), r.w.find("Mask"));
  EXPECT_EQ(r.w.log().countLevel(LogLevel::Error), 0);
}

TEST(HostageRadar, MarkersLeaveWithTheirHostagesAndNewHostagesGetOne) {
  RadarWorld r;
  HostageRadar& radar = r.radar();
  ASSERT_EQ(radar.markers.size(), 2u);
  // Kept only to compare addresses later; it must not be dereferenced once the marker is gone.
  GameObject* nearMarker = &radar.markers[0]->gameObject();
  destroy(r.w.find("Near"));
  r.w.step(2);
  ASSERT_EQ(radar.markers.size(), 1u) << "a destroyed hostage loses its marker, wherever it is listed";
  EXPECT_EQ(radar.hostages.size(), 1u);
  EXPECT_EQ(r.w.find("Near"), nullptr);
  // Near was listed first, so the marker now at index 0 must be the one for the far hostage.
  EXPECT_NE(nearMarker, &radar.markers[0]->gameObject());

  GameObject* late = r.w.create("Late");
  // Adding to the list creates no marker by itself; that happens in the next step. The removal
  // called in between must leave the hostage listed, or it would never get its marker.
  radar.hostages.emplace_back(&late->transform());
  radar.RemoveMarkerForHostage(&late->transform());
  EXPECT_EQ(radar.hostages.size(), 2u) << "no marker yet: nothing to remove";
  r.w.step();
  EXPECT_EQ(radar.markers.size(), 2u);
  // With a marker present the same call drops both the marker and the list entry.
  radar.RemoveMarkerForHostage(&late->transform());
  EXPECT_EQ(radar.markers.size(), 1u);
  EXPECT_EQ(radar.hostages.size(), 1u);
  radar.RemoveMarkerForHostage(&late->transform());  // not listed any more: nothing happens
  EXPECT_EQ(radar.markers.size(), 1u);
}

TEST(HostageRadar, WithoutAMarkerGraphicItLogsOnceAndShowsNothing) {
  engine::testing::World w;
  std::string scene = kRadarScene;
  // The search text must match the scene exactly, spacing included: if it is not found, replace
  // throws std::out_of_range.
  scene.replace(scene.find(R"("markerPrefab": {"ref": "hud/Marker"}, )"),
                std::string(R"("markerPrefab": {"ref": "hud/Marker"}, )").size(), "");
  ASSERT_TRUE(w.loadSceneJson(scene));
  // A full second spans many frames, so a single logged error shows that the message is not
  // repeated each frame.
  w.stepSeconds(1.0f);
  HostageRadar& radar = *w.find("HUD")->getComponent<HostageRadar>();
  EXPECT_EQ(radar.markers.size(), 0u);
  EXPECT_EQ(radar.hostages.size(), 2u);
  EXPECT_EQ(w.log().countLevel(LogLevel::Error), 1);
  EXPECT_EQ(w.log().count("MinimapHostageMarkers: Assign markerPrefab!"), 1);
}

namespace {

constexpr const char* kMapScene = R"({"objects": [
  { "id": "hud", "name": "HUD", "components": [
      { "type": "Canvas" },
      { "type": "MapVisible", "Map": {"ref": "hud/Map"}, "mapButton": {"ref": "hud/MapButton"} } ],
    "children": [
      { "name": "Map", "active": false, "components": [ { "type": "RectTransform" } ] },
      { "name": "MapButton", "components": [ { "type": "RectTransform" } ] } ] } ]})";

struct MapWorld {
  engine::testing::World w;
  MapWorld() {
    EXPECT_TRUE(w.loadSceneJson(kMapScene));
    w.step();
  }
  // The lookup passes over inactive objects, so finding the object by name means that it is
  // switched on.
  bool map() { return w.find("Map") != nullptr; }
  bool button() { return w.find("MapButton") != nullptr; }
};

}  // namespace

TEST(MapReveal, ShowsTheMapFor50SecondsAndHidesTheButtonFor100) {
  MapWorld m;
  ASSERT_TRUE(MapVisible::Instance);
  EXPECT_FALSE(m.map());
  MapVisible::Instance->MAPVisible();
  EXPECT_TRUE(m.map());
  EXPECT_FALSE(m.button());
  m.w.stepSeconds(30.0f);
  // Called at 30 s: had it restarted the timer, the map would stay until 80 s. The checks at 49.8
  // s and 50.2 s bracket the original end instead.
  MapVisible::Instance->MAPVisible();  // a running reveal is not extended
  m.w.stepSeconds(19.8f);
  EXPECT_TRUE(m.map());
  m.w.stepSeconds(0.4f);
  EXPECT_FALSE(m.map()) << "50 s after the first reveal";
  EXPECT_FALSE(MapVisible::Instance->isMapping);
  EXPECT_FALSE(m.button()) << "cooling down";
  // This brings the clock to 99.8 s and the next step to 100.2 s, so the cool-down is measured
  // from the reveal and not from the moment the map was hidden.
  m.w.stepSeconds(49.6f);
  EXPECT_FALSE(m.button());
  m.w.stepSeconds(0.4f);
  EXPECT_TRUE(m.button()) << "100 s after the reveal";
  EXPECT_FALSE(MapVisible::Instance->isMappingButton_Used);
}

TEST(MapReveal, TheMKeyRevealsTheMapOnDesktop) {
  MapWorld m;
  // The key press takes effect only when the world steps, unlike the direct call in the test
  // above, which shows the map at once.
  m.w.engine().system<InputSystem>()->press(Key::M);
  m.w.step(2);
  EXPECT_TRUE(m.map());
  EXPECT_TRUE(MapVisible::Instance->isMapping);
}
