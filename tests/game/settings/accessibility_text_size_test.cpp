// The game's real HUD and main menu at 150 % text in all 13 languages: every label shows all of
// its text inside its box (laid out with the real fonts), and neither labels nor controls run
// over each other. Every closed panel is opened, so the shop, the offers, the pause menu and
// each options tab are checked too.
#include "game/settings/accessibility_text_size.h"

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/i18n/localization.h"
#include "engine/platform/application.h"
#include "engine/platform/screen.h"
#include "engine/testing/world.h"
#include "engine/ui/canvas.h"
#include "engine/ui/dropdown.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/selectable.h"
#include "engine/ui/text.h"
#include "game/game_types.h"
#include "game/settings/accessibility_settings.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

using namespace engine;

namespace {

constexpr int kWidth = 1280, kHeight = 720;

struct ContentCase {
  const char* what;
  const char* scene;  // a build scene name, or a fixture of prefabs
  bool mobile;
};

const char* kLevelHud = R"({"objects": [
  {"prefab": "prefabs/player_rig.json"}, {"prefab": "prefabs/ui/health_hud.json"},
  {"prefab": "prefabs/ui/mission_hud.json"}, {"prefab": "prefabs/ui/level_timer.json"},
  {"prefab": "prefabs/ui/pause_menu.json"}, {"prefab": "prefabs/ui/game_over_screen.json"}]})";

std::string pathOf(const GameObject& go) {
  std::string path = go.name();
  for (const Transform* p = go.transform().parent(); p; p = p->parent())
    path = p->gameObject().name() + "/" + path;
  return path;
}

// The nearest object on the way up that this test opened (null: shown from the start). Only
// pieces of the same panel are shown together, so only they may not overlap.
const GameObject* panelOf(const GameObject& go, const std::set<const GameObject*>& opened) {
  for (const Transform* t = &go.transform(); t; t = t->parent())
    if (opened.count(&t->gameObject())) return &t->gameObject();
  return nullptr;
}

bool overlap(const Rect& a, const Rect& b) {
  constexpr float kTouch = 1.0f;  // edges may touch
  return a.xMin() + kTouch < b.xMax() && b.xMin() + kTouch < a.xMax() && a.yMin() + kTouch < b.yMax() &&
         b.yMin() + kTouch < a.yMax();
}

// Screen pixels covered by the glyphs of a layout.
Rect inkOf(const TextLayout& layout, const UiPlacement& p) {
  bool any = false;
  float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  for (const LaidOutGlyph& g : layout.glyphs) {
    if (g.quad.width <= 0.0f) continue;
    Vector2 lo = p.toScreen.apply(g.quad.min()), hi = p.toScreen.apply(g.quad.max());
    if (!any) x0 = lo.x, y0 = lo.y, x1 = hi.x, y1 = hi.y;
    x0 = std::min({x0, lo.x, hi.x}), x1 = std::max({x1, lo.x, hi.x});
    y0 = std::min({y0, lo.y, hi.y}), y1 = std::max({y1, lo.y, hi.y});
    any = true;
  }
  return any ? Rect{x0, y0, x1 - x0, y1 - y0} : Rect{};
}

class TextFit : public ::testing::TestWithParam<ContentCase> {
 protected:
  // The case's scene on a 1280 x 720 headless screen (phone or desktop), two frames in.
  void load(engine::testing::World& world) {
    const ContentCase& c = GetParam();
    Screen::resetHeadless(kWidth, kHeight);
    engine::testing::World::registerTypes(&registerGameTypes);
    ApplicationConfig config;
    config.headless = true;
    config.mobile = c.mobile;
    Application::configure(config);
    if (std::string(c.scene).starts_with("{"))
      ASSERT_TRUE(world.loadSceneJson(c.scene));
    else
      ASSERT_TRUE(world.loadScene(c.scene));
    world.step(2);
  }
  // Switches on every closed panel (and the options tabs) but templates; returns them.
  static std::set<const GameObject*> openClosedPanels(engine::testing::World& world) {
    std::set<const GameObject*> opened;
    for (RectTransform* rt : world.engine().findObjectsOfType<RectTransform>(true)) {
      GameObject& go = rt->gameObject();
      if (go.activeSelf() || go.name().find("Template") != std::string::npos) continue;
      go.setActive(true);
      opened.insert(&go);
    }
    return opened;
  }
};

TEST_P(TextFit, EveryLabelShowsAllItsTextInsideItsBoxAndNothingOverlapsInEveryLanguageAt150Percent) {
  engine::testing::World world;
  AccessibilitySettings::setTextSizePercent(150);
  load(world);
  if (HasFatalFailure()) return;

  // Open every closed panel (and the options tabs), then let TextSize size what appeared.
  const std::set<const GameObject*> opened = openClosedPanels(world);
  for (TextSize* size : world.engine().findObjectsOfType<TextSize>()) size->Apply();

  int checked = 0;
  for (int language = 0; language < Localization::languageCount(); ++language) {
    Localization::setLanguage(language);
    world.step(2);  // labels take the language, canvases lay out
    const std::string lang(Localization::currentLanguage().englishName);
    struct Shown {
      const GameObject* go;
      const GameObject* panel;
      const Canvas* canvas;
      Rect ink;
    };
    std::vector<Shown> shown;
    for (Text* t : world.engine().findObjectsOfType<Text>()) {
      if (!t->enabled() || t->text.empty()) continue;
      const GameObject& go = t->gameObject();
      const UiPlacement p = RectTransform::placementOf(go, kWidth, kHeight);
      // A panel scaled down to nothing (the pause menu before it pops up) is not on show.
      if (p.pixelsPerUnit() < 0.5f * kHeight / 1080.0f) continue;
      const TextLayout& layout = t->layout(p);
      const std::string who =
          pathOf(go) + " (key '" + t->textKey + "', " + lang + ", text \"" + t->text + "\")";
      ++checked;
      if (t->horizontalOverflow == HorizontalWrapMode::Wrap) {
        EXPECT_FALSE(t->clipped()) << who << " is clipped";
        EXPECT_FALSE(layout.brokeWord) << who << " splits a word";
        EXPECT_EQ(layout.droppedLines, 0) << who << " loses lines";
        EXPECT_LE(layout.lineHeight * layout.lineCount, p.rect.height + 0.5f)
            << who << " is taller than its box";
        for (const LaidOutGlyph& g : layout.glyphs)
          if (g.quad.width > 0.0f) {
            EXPECT_GE(g.quad.xMin(), p.rect.xMin() - 4.0f) << who << " sticks out on the left";
            EXPECT_LE(g.quad.xMax(), p.rect.xMax() + 4.0f) << who << " sticks out on the right";
          }
      }
      shown.push_back({&go, panelOf(go, opened), go.getComponentInParent<Canvas>(), inkOf(layout, p)});
    }
    for (size_t i = 0; i < shown.size(); ++i)
      for (size_t j = i + 1; j < shown.size(); ++j) {
        if (shown[i].panel != shown[j].panel || shown[i].canvas != shown[j].canvas) continue;
        EXPECT_FALSE(overlap(shown[i].ink, shown[j].ink))
            << pathOf(*shown[i].go) << " and " << pathOf(*shown[j].go) << " overlap in " << lang;
      }
    if (::testing::Test::HasFailure()) break;  // one language's list says enough
  }
  // Controls never run over each other (they do not change with the language).
  std::vector<Selectable*> controls = world.engine().findObjectsOfType<Selectable>();
  for (size_t i = 0; i < controls.size(); ++i)
    for (size_t j = i + 1; j < controls.size(); ++j) {
      const GameObject &a = controls[i]->gameObject(), &b = controls[j]->gameObject();
      if (panelOf(a, opened) != panelOf(b, opened) ||
          a.getComponentInParent<Canvas>() != b.getComponentInParent<Canvas>())
        continue;
      EXPECT_FALSE(overlap(a.getComponent<RectTransform>()->screenBounds(),
                           b.getComponent<RectTransform>()->screenBounds()))
          << pathOf(a) << " and " << pathOf(b) << " overlap";
    }
  EXPECT_GT(checked, 13 * 20);
  Localization::reset();
}

// A dropdown without a caption draws an empty box (and its open list has no font to draw in):
// every dropdown, panels opened, shows the option it holds.
TEST_P(TextFit, EveryDropdownShowsTheOptionItHolds) {
  engine::testing::World world;
  load(world);
  if (HasFatalFailure()) return;
  openClosedPanels(world);
  world.step(2);
  for (Dropdown* d : world.engine().findObjectsOfType<Dropdown>()) {
    SCOPED_TRACE(pathOf(d->gameObject()));
    ASSERT_NE(d->captionText.get(), nullptr) << "the dropdown has no caption to show its choice in";
    ASSERT_FALSE(d->options.empty());
    d->refreshShownValue();
    EXPECT_EQ(d->captionText->text, d->options[static_cast<size_t>(d->value())].text);
  }
}

INSTANTIATE_TEST_SUITE_P(Content, TextFit,
                         ::testing::Values(ContentCase{"LevelHud", kLevelHud, false},
                                           ContentCase{"PhoneLevelHud", kLevelHud, true}),
                         [](const auto& info) { return std::string(info.param.what); });
// The main menu with its options window (every tab), the accessibility window and the
// no-save message.
INSTANTIATE_TEST_SUITE_P(Menu, TextFit, ::testing::Values(ContentCase{"MainMenu", "Start", false}),
                         [](const auto& info) { return std::string(info.param.what); });

}  // namespace
