/*
 * Checks how anchors, pivots, offsets and the canvas scale combine into screen rectangles. The
 * tests build small hierarchies in code and compare screenBounds, in pixels from the lower-left
 * corner, and rect, in canvas units, with values worked out by hand. No frame is stepped, so the
 * results must come from the current fields at the moment they are asked for.
 */
#include "engine/ui/rect_transform.h"

#include "engine/ui/canvas.h"
#include "ui_test_world.h"

#include <gtest/gtest.h>

#include <cmath>

namespace engine {
namespace {

using uitest::UiWorld;

struct Elements {
  RectTransform* topRight;
  RectTransform* bottomBar;
  RectTransform* centre;
};

Elements buildHud(testing::World& w) {
  GameObject* canvasGo = w.create("Canvas");
  canvasGo->addComponent<RectTransform>();
  canvasGo->addComponent<Canvas>();
  auto child = [&](const char* name) {
    GameObject* go = w.create(name);
    go->transform().setParent(&canvasGo->transform(), false);
    return go->addComponent<RectTransform>();
  };
  // Braced initialisers run from left to right, so the children are created in the order of the
  // struct's fields and each pointer matches its name.
  Elements e{child("TopRight"), child("BottomBar"), child("Centre")};
  // Anchor and pivot are both the upper-right corner, so the offset is the gap to that corner. On
  // a 1920 wide screen the left edge is 1920 - 20 - 200 = 1700.
  e.topRight->place({1, 1}, {-20, -20}, {200, 100}, {1, 1});
  e.bottomBar->anchorMin = {0, 0};
  e.bottomBar->anchorMax = {1, 0};
  e.bottomBar->pivot = {0.5f, 0};
  e.bottomBar->anchoredPosition = {0, 10};
  // The size is added to the span between the anchors. Across, they span the whole width, so -40
  // with a centred pivot leaves 20 on each side; vertically they coincide, so 80 is the height
  // itself.
  e.bottomBar->sizeDelta = {-40, 80};
  e.centre->place({0.5f, 0.5f}, {0, 0}, {300, 300});
  return e;
}

void expectRect(const Rect& actual, const Rect& expected, const char* what) {
  SCOPED_TRACE(what);
  EXPECT_NEAR(actual.x, expected.x, 0.01f);
  EXPECT_NEAR(actual.y, expected.y, 0.01f);
  EXPECT_NEAR(actual.width, expected.width, 0.01f);
  EXPECT_NEAR(actual.height, expected.height, 0.01f);
}

TEST(RectTransform, AnchoredElementsKeepTheirPlaceAtThreeResolutions) {
  struct Case {
    int width, height;
    float scale;  // the canvas scale expected for the 1920×1080 reference, matching 0.5
  };
  // The two ratios to the reference are blended by averaging their logarithms. For the wide phone
  // they are 1.25 and 1; the second has logarithm 0 and drops out, leaving the square root of
  // 1.25, about 1.118.
  const Case cases[] = {
      {1920, 1080, 1.0f},
      {1280, 720, 2.0f / 3.0f},
      // A wide phone: 1.25 × the reference width, the same height.
      {2400, 1080, std::exp2(0.5f * std::log2(1.25f))},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.width << "x" << c.height);
    UiWorld ui(false, c.width, c.height);
    Elements e = buildHud(ui.world);
    float s = c.scale;
    float w = static_cast<float>(c.width), h = static_cast<float>(c.height);
    expectRect(e.topRight->screenBounds(), {w - 20 * s - 200 * s, h - 20 * s - 100 * s, 200 * s, 100 * s},
               "top right");
    expectRect(e.bottomBar->screenBounds(), {20 * s, 10 * s, w - 40 * s, 80 * s}, "bottom bar");
    expectRect(e.centre->screenBounds(), {w / 2 - 150 * s, h / 2 - 150 * s, 300 * s, 300 * s}, "centre");
    // Local rects are in canvas units whatever the screen.
    EXPECT_NEAR(e.topRight->rect().width, 200.0f, 1e-3f);
    // The canvas width is the screen width divided by the scale: 1280 / (2/3) = 1920, so the bar
    // is 1880 units wide, just as at full size.
    EXPECT_NEAR(e.bottomBar->rect().width, w / s - 40.0f, 0.01f);
  }
}

TEST(RectTransform, MatchingWidthOrHeightPicksTheScale) {
  UiWorld ui(false, 2400, 1080);
  GameObject* go = ui.world.create("Canvas");
  Canvas* canvas = go->addComponent<Canvas>();
  // 0 uses the width ratio alone, 2400 / 1920 = 1.25, and 1 uses the height ratio alone, 1080 /
  // 1080 = 1.
  canvas->matchWidthOrHeight = 0.0f;
  EXPECT_NEAR(canvas->scaleFor(2400, 1080), 1.25f, 1e-5f);
  canvas->matchWidthOrHeight = 1.0f;
  EXPECT_NEAR(canvas->scaleFor(2400, 1080), 1.0f, 1e-5f);
  // In this mode the scale is scaleFactor itself. The match value is still 1, which would have
  // given 1 for this screen.
  canvas->scaleMode = CanvasScaleMode::ConstantPixelSize;
  canvas->scaleFactor = 2.0f;
  EXPECT_NEAR(canvas->scaleFor(2400, 1080), 2.0f, 1e-5f);
}

TEST(RectTransform, ChildrenFollowTheirParentsRotationAndStretch) {
  UiWorld ui;
  GameObject* canvasGo = ui.world.create("Canvas");
  canvasGo->addComponent<Canvas>();
  GameObject* panel = ui.world.create("Panel");
  panel->transform().setParent(&canvasGo->transform(), false);
  auto* panelRt = panel->addComponent<RectTransform>();
  panelRt->place({0.5f, 0.5f}, {0, 0}, {400, 200});
  GameObject* marker = ui.world.create("Marker");
  marker->transform().setParent(&panel->transform(), false);
  auto* markerRt = marker->addComponent<RectTransform>();
  markerRt->place({0.5f, 0.5f}, {100, 0}, {20, 40});

  // A marker 100 units right of the centre turned a quarter counter-clockwise with its parent
  // ends up 100 units above the centre, lying on its side.
  panelRt->setRotation(90.0f);
  EXPECT_NEAR(panelRt->rotation(), 90.0f, 1e-3f);
  // The bounds are the upright box round the turned marker, so its 20 by 40 size reads as 40 by
  // 20. Its centre moves from (1060, 540) to (960, 640).
  Rect b = markerRt->screenBounds();
  EXPECT_NEAR(b.center().x, 960.0f, 0.01f);
  EXPECT_NEAR(b.center().y, 640.0f, 0.01f);
  EXPECT_NEAR(b.width, 40.0f, 0.01f);
  EXPECT_NEAR(b.height, 20.0f, 0.01f);
  EXPECT_TRUE(markerRt->containsScreenPoint({960, 640}));
  // The marker stood here before the turn, so a hit test that ignored the parent's rotation would
  // fail.
  EXPECT_FALSE(markerRt->containsScreenPoint({1060, 540}));

  // A stretched child takes the parent's new size at once.
  panelRt->setRotation(0.0f);
  markerRt->stretchToParent();
  panelRt->sizeDelta = {500, 250};
  // The marker follows the resized panel without a frame in between, so a stretched rect must not
  // depend on a size kept from earlier.
  EXPECT_NEAR(markerRt->rect().width, 500.0f, 1e-3f);
  EXPECT_NEAR(markerRt->rect().height, 250.0f, 1e-3f);
}

}  // namespace
}  // namespace engine
