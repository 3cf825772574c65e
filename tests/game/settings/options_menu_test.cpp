// OptionsMenu's tabs: the chosen tab shows its panel and its colour, and a tab under the
// pointer stays a shade of its own colour (its white label must stay readable).
#include "settings_fixture.h"

#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/pointer_handler.h"
#include "game/settings/options_menu.h"

#include <gtest/gtest.h>

using namespace engine;
using namespace settings_test;

namespace {

// Panels and tabs are matched by position in their lists, so p0 belongs to t0 and p1 to t1.
constexpr const char* kScene = R"({"objects": [
  { "id": "window", "name": "Window", "components": [ { "type": "RectTransform" } ], "children": [
    { "id": "p0", "name": "Panel0", "components": [ { "type": "RectTransform" } ] },
    { "id": "p1", "name": "Panel1", "components": [ { "type": "RectTransform" } ] },
    { "id": "t0", "name": "Tab0", "components": [ { "type": "RectTransform" }, { "type": "Image" }, { "type": "Button" } ] },
    { "id": "t1", "name": "Tab1", "components": [ { "type": "RectTransform" }, { "type": "Image" }, { "type": "Button" } ] } ] },
  { "name": "Options", "components": [ { "type": "OptionsMenu", "window": { "ref": "window" },
      "panels": [ { "ref": "p0" }, { "ref": "p1" } ], "tabs": [ { "ref": "t0" }, { "ref": "t1" } ] } ] } ]})";

// The weights add up to 1, so white gives 1.0 and black 0, with green counting most. Alpha is left
// out.
float brightness(const Color& c) { return 0.2126f * c.r + 0.7152f * c.g + 0.0722f * c.b; }

}  // namespace

TEST(OptionsMenu, TheChosenTabShowsItsPanelAndAHoveredTabKeepsItsOwnShade) {
  SettingsWorld w;
  ASSERT_TRUE(w.world.loadSceneJson(kScene));
  auto& menu = w.get<OptionsMenu>("Options");
  GameObject* panel0 = w.world.find("Window/Panel0");
  GameObject* panel1 = w.world.find("Window/Panel1");
  ASSERT_TRUE(panel0 && panel1);
  // The tab is chosen before the world has stepped, so the choice also has to survive the first
  // frame.
  menu.ShowTab(1);
  w.world.step();
  EXPECT_FALSE(panel0->activeSelf());
  EXPECT_TRUE(panel1->activeSelf());

  // With tab 1 chosen, Tab0 covers the colour of an unchosen tab and Tab1 that of the chosen one.
  for (const char* name : {"Window/Tab0", "Window/Tab1"}) {
    SCOPED_TRACE(name);
    GameObject* tab = w.world.find(name);
    ASSERT_NE(tab, nullptr);
    auto* button = tab->getComponent<Button>();
    auto* image = tab->getComponent<Image>();
    const Color normal = image->tint();
    // The handler is called directly and the tint read without a step, so the hover colour has to
    // be applied at once, not faded in over frames.
    button->onPointerEnter(PointerEvent{});
    const Color hovered = image->tint();
    // The two checks bound the hover colour from both sides: clearly darker than white's 1.0, yet
    // brighter than the same tab at rest.
    EXPECT_LT(brightness(hovered), 0.6f) << "a hovered tab turned nearly white under its white label";
    EXPECT_GT(brightness(hovered), brightness(normal)) << "hovering shows nothing";
    button->onPointerExit(PointerEvent{});
  }
}
