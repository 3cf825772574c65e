/*
 * Exercises the placing of touch controls, starting from the shipped config file. A stored
 * position is an offset from the control's anchor, while a move is asked for as a centre in canvas
 * units with y pointing up. The tests move, resize and fade controls, pass the result through
 * Prefs, check which places are refused, and put a layout on a loaded HUD. A new layout holds the
 * file's defaults until load() reads the stored values.
 */
#include "engine/ui/touch_layout.h"

#include "engine/core/asset_root.h"
#include "engine/core/reflection.h"
#include "engine/storage/prefs.h"
#include "engine/ui/image.h"
#include "ui_test_world.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

using uitest::UiWorld;

// ASSERT macros need a function returning void, so a file that fails to load is recorded with
// EXPECT and a default-constructed layout is returned in its place.
TouchLayout shippedLayout() {
  auto l = TouchLayout::fromFile(findAssetRoot() / "config/touch_layout.json");
  EXPECT_TRUE(l.has_value());
  return l.value_or(TouchLayout{});
}

constexpr Vector2 kCanvas{1920, 1080};

TEST(TouchLayout, AMovedControlIsStoredAndRestoredByANewLayout) {
  UiWorld ui(true);
  TouchLayout edited = shippedLayout();
  int fire = edited.indexOf("Fire");
  ASSERT_GE(fire, 0);
  // From the bottom right towards the middle of the right half.
  ASSERT_TRUE(edited.tryMove(fire, {1060, 660}, kCanvas, true).ok());
  // Size and opacity are changed too, so the comparison of whole controls below covers more than
  // the position.
  ASSERT_TRUE(edited.tryResize(fire, 1.2f, kCanvas).ok());
  edited.setOpacity(fire, 0.5f);
  edited.save();
  EXPECT_TRUE(Prefs::hasKey("TouchLayout_Fire"));
  // The joystick was not edited, yet save() must write its key as well.
  EXPECT_TRUE(Prefs::hasKey("TouchLayout_Joystick"));

  TouchLayout restored = shippedLayout();
  // Shows that the new layout still differs before load(), so the equality after it can only come
  // from the stored values.
  EXPECT_NE(restored.controls()[fire], edited.controls()[fire]);
  restored.load();
  EXPECT_EQ(restored.controls(), edited.controls());
  // Fire is anchored to the bottom right corner, at x = 1920, so the centre {1060, 660} is stored
  // as {-860, 660}.
  EXPECT_EQ(restored.controls()[fire].position, (Vector2{1060 - 1920, 660}));
  EXPECT_FLOAT_EQ(restored.controls()[fire].opacity, 0.5f);
}

TEST(TouchLayout, AnUnreadableStoredValueGivesTheDefaultPlaceAndAWarning) {
  UiWorld ui(true);
  Prefs::setString("TouchLayout_Jump", "left of the fire button");
  TouchLayout l = shippedLayout();
  l.load();
  EXPECT_EQ(l.controls()[l.indexOf("Jump")], l.defaults()[l.indexOf("Jump")]);
  EXPECT_EQ(ui.world.log().countContaining("TouchLayout_Jump"), 1);
}

TEST(TouchLayout, RefusesPlacesOnTheBannerOnAnotherControlOrOffTheScreen) {
  UiWorld ui(true);
  struct Case {
    const char* what;
    Vector2 centre;
    LayoutConflict expected;
    // Name of the control that the refusal must point to; null where no other control is involved,
    // which skips that check.
    const char* other;
  };
  const Case cases[] = {
      {"on the fire button", {1920 - 330, 310}, LayoutConflict::Control, "Fire"},
      {"half over the joystick", {260 + 150, 260}, LayoutConflict::Control, "Joystick"},
      {"in the banner slot", {960, 1080 - 70}, LayoutConflict::Banner, nullptr},
      {"touching the banner's edge from below", {960, 1080 - 110 - 64}, LayoutConflict::Banner, nullptr},
      {"past the right edge", {1920 - 20, 800}, LayoutConflict::OffScreen, nullptr},
      {"below the screen", {900, 10}, LayoutConflict::OffScreen, nullptr},
      {"a free place in the middle", {1000, 600}, LayoutConflict::None, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A fresh layout for each case keeps an accepted move from changing the start of the next one.
    TouchLayout l = shippedLayout();
    int reload = l.indexOf("Reload");
    TouchControlLayout before = l.controls()[reload];
    LayoutCheck got = l.tryMove(reload, c.centre, kCanvas, false);
    EXPECT_EQ(got.conflict, c.expected);
    if (c.other) EXPECT_EQ(got.other, l.indexOf(c.other));
    if (c.expected == LayoutConflict::None)
      EXPECT_NE(l.controls()[reload], before);
    else
      EXPECT_EQ(l.controls()[reload], before) << "a refused move leaves the control where it was";
  }
}

TEST(TouchLayout, AGrowthThatWouldCoverANeighbourIsRefused) {
  UiWorld ui(true);
  TouchLayout l = shippedLayout();
  int fire = l.indexOf("Fire");
  // Fire at 1.6× reaches the jump and reload buttons next to it.
  EXPECT_EQ(l.tryResize(fire, 1.6f, kCanvas).conflict, LayoutConflict::Control);
  // The refused growth must leave the size alone, so the 0.8 below is measured from the untouched
  // default.
  EXPECT_EQ(l.controls()[fire].size, l.defaults()[fire].size);
  EXPECT_TRUE(l.tryResize(fire, 0.8f, kCanvas).ok());
  EXPECT_FLOAT_EQ(l.scaleOf(fire), 0.8f);
}

TEST(TouchLayout, SnapsTheCentreOffsetToTheGrid) {
  UiWorld ui(true);
  TouchLayout l = shippedLayout();
  int map = l.indexOf("Map");  // anchored to the top left
  // The top left corner is {0, 1080}, so this centre has the offset {611, -389}. Snapping takes
  // the nearest multiples of 20, 620 and -380. It is the offset that snaps and not the centre,
  // whose y here becomes 700.
  ASSERT_TRUE(l.tryMove(map, {611, 1080 - 389}, kCanvas, true).ok());
  EXPECT_EQ(l.controls()[map].position, (Vector2{620, -380}));
  ASSERT_TRUE(l.tryMove(map, {611, 1080 - 389}, kCanvas, false).ok());
  EXPECT_EQ(l.controls()[map].position, (Vector2{611, -389}));
}

TEST(TouchLayout, ResetBringsBackTheDefaultsAndForgetsTheStoredKeys) {
  UiWorld ui(true);
  TouchLayout l = shippedLayout();
  ASSERT_TRUE(l.tryMove(l.indexOf("Jump"), {1000, 600}, kCanvas, true).ok());
  l.save();
  l.reset();
  // reset() is for the controls in memory and clearStored() for the saved keys; the fresh layout
  // below shows that nothing saved comes back.
  l.clearStored();
  EXPECT_EQ(l.controls(), l.defaults());
  EXPECT_FALSE(Prefs::hasKey("TouchLayout_Jump"));
  TouchLayout fresh = shippedLayout();
  fresh.load();
  EXPECT_EQ(fresh.controls(), fresh.defaults());
}

TEST(TouchLayout, TheDefaultLayoutFitsEveryScreenShapeWeShipFor) {
  UiWorld ui(true);
  TouchLayout l = shippedLayout();
  // Two sizes at 16:9, then the wider 20:9 and 19.5:9.
  const std::pair<int, int> screens[] = {{1920, 1080}, {1280, 720}, {2400, 1080}, {2340, 1080}};
  for (auto [w, h] : screens) {
    // A conflict comes back as a pair whose first member is the index of the control, used to name
    // it in the message.
    auto bad = l.firstConflict(l.canvasSize(w, h));
    EXPECT_FALSE(bad.has_value()) << w << "x" << h << ": " << l.controls()[bad ? bad->first : 0].name;
  }
  // Fire is the thumb's main target: clearly the largest control but the joystick.
  const float fire = l.controls()[l.indexOf("Fire")].size.x;
  for (const TouchControlLayout& c : l.controls()) {
    if (c.name == "Fire" || c.name == "Joystick") continue;
    EXPECT_GE(fire, 1.8f * std::max(c.size.x, c.size.y)) << c.name;
  }
}

TEST(TouchLayout, ABrokenFileIsRefusedWithItsEntryNamed) {
  UiWorld ui(true);
  EXPECT_FALSE(
      TouchLayout::fromJsonText(R"({"controls": [{"name": "Fire", "path": "Mobile/Fire"}]})", "t.json"));
  EXPECT_EQ(ui.world.log().countContaining("t.json: controls[0]"), 1);
  // Both entries are complete and their boxes lie apart, so the repeated name is the only reason
  // left for a refusal.
  EXPECT_FALSE(TouchLayout::fromJsonText(
      R"({"controls": [{"name": "A", "path": "a", "anchor": [0,0], "position": [50,50], "size": [10,10]},
                       {"name": "A", "path": "b", "anchor": [0,0], "position": [90,90], "size": [10,10]}]})",
      "t.json"));
  EXPECT_EQ(ui.world.log().countContaining("repeats the name \"A\""), 1);
}

// The HUD a level loads, with the stored layout placed on it.
const char* kHud = R"({"objects": [
  {"name": "HUD", "components": [{"type": "Canvas", "matchWidthOrHeight": 0.5}], "children": [
    {"name": "Mobile", "components": [{"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]}],
     "children": [
      {"name": "Fire", "components": [
        {"type": "RectTransform", "anchorMin": [1, 0], "anchorMax": [1, 0], "anchoredPosition": [-260, 300], "sizeDelta": [220, 220]},
        {"type": "Image", "color": [1, 1, 1, 0.8]}]},
      {"name": "SwitchButtons", "components": [
        {"type": "RectTransform", "anchorMin": [1, 1], "anchorMax": [1, 1], "anchoredPosition": [-300, -200], "sizeDelta": [420, 110]}],
       "children": [
        {"name": "Pistol", "components": [
          {"type": "RectTransform", "anchorMin": [0, 0.5], "anchorMax": [0, 0.5], "anchoredPosition": [70, 0], "sizeDelta": [120, 100]},
          {"type": "Image"}]}]}]}]}]})";

TEST(TouchLayout, PlacesTheHudControlsByNameThroughTheirParentsOnAWideScreen) {
  Screen::resetHeadless(2400, 1080);
  UiWorld ui(true, 2400, 1080);
  ASSERT_TRUE(ui.world.loadSceneJson(kHud));
  TouchLayout l = shippedLayout();
  Vector2 canvas = l.canvasSize(2400, 1080);
  float scale = l.canvasScale(2400, 1080);
  ASSERT_TRUE(l.tryMove(l.indexOf("Fire"), {1200, 500}, canvas, true).ok());
  // Pistol hangs under SwitchButtons, so its place on the canvas has to be turned into an offset
  // within that parent.
  ASSERT_TRUE(l.tryMove(l.indexOf("Pistol"), {canvas.x - 700, canvas.y - 300}, canvas, true).ok());
  l.setOpacity(l.indexOf("Fire"), 0.5f);

  // Twice: the second placement must not fade the control again.
  EXPECT_EQ(applyTouchLayout(ui.world.engine(), l, 2400, 1080), 2);
  EXPECT_EQ(applyTouchLayout(ui.world.engine(), l, 2400, 1080), 2);
  for (const char* name : {"Fire", "Pistol"}) {
    SCOPED_TRACE(name);
    // The expected box comes from the layout and not from the centres given above, because those
    // moves were snapped. It is in canvas units, hence the scale when compared with screen bounds.
    Rect want = l.rectOf(l.indexOf(name), canvas);
    Rect got = ui.world.find(name)->getComponent<RectTransform>()->screenBounds();
    EXPECT_NEAR(got.center().x, want.center().x * scale, 0.5f);
    EXPECT_NEAR(got.center().y, want.center().y * scale, 0.5f);
    EXPECT_NEAR(got.width, want.width * scale, 0.5f);
  }
  // The image's own alpha 0.8 times the opacity 0.5 gives 0.4; fading the already faded colour a
  // second time would give 0.2.
  EXPECT_FLOAT_EQ(ui.world.find("Fire")->getComponent<Image>()->color.a, 0.4f);
}

}  // namespace
}  // namespace engine
