// GraphicsScript: the resolution list from the display with the mode in use selected, the
// stored sensitivity, and the three panel operations.
#include "settings_fixture.h"

#include "engine/platform/quality.h"
#include "engine/platform/screen.h"
#include "engine/storage/prefs.h"
#include "engine/ui/dropdown.h"
#include "game/settings/graphics_script.h"

#include <gtest/gtest.h>

using namespace engine;
using namespace settings_test;

namespace {
// The slider takes whole numbers from 0 to 20, so the values the test expects, 4 and 9, pass
// through without rounding or clamping.
constexpr const char* kScene = R"({"objects": [
  { "id": "res", "name": "Res", "components": [ { "type": "RectTransform" }, { "type": "Dropdown" } ] },
  { "id": "sens", "name": "Sens", "components": [ { "type": "RectTransform" }, { "type": "Slider", "minValue": 0, "maxValue": 20, "wholeNumbers": true } ] },
  { "id": "off", "name": "Off" },
  { "name": "Graphics", "components": [ { "type": "GraphicsScript", "resolutionDropdown": { "ref": "res" },
      "sensitivitySlider": { "ref": "sens" }, "Off": { "ref": "off" } } ] } ]})";
}

TEST(GraphicsScript, ListsTheDisplayModesWithTheCurrentOneSelected) {
  // 1280 x 720 is listed twice, at indexes 1 and 2, and only the third field differs. This is what
  // lets the test tell the first match from the last.
  const std::vector<Resolution> modes = {{800, 600}, {1280, 720}, {1280, 720, 144}, {1920, 1080}};
  struct Case {
    int width, height;
    int selected;
  };
  // The last entry of the size in use wins; a size the display does not list selects 0.
  const Case cases[] = {{1920, 1080, 3}, {1280, 720, 2}, {800, 600, 0}, {1000, 700, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.width);
    SettingsWorld w;
    HeadlessScreenBackend backend(c.width, c.height, modes);
    // The backend goes in before the scene loads, so that the component builds its list from these
    // modes.
    Screen::setBackend(&backend);
    ASSERT_TRUE(w.world.loadSceneJson(kScene));
    w.step();
    auto& dd = w.get<Dropdown>("Res");
    // Four options for four modes: the repeated size is not merged, so a dropdown index is also an
    // index into the modes.
    ASSERT_EQ(dd.options.size(), 4u);
    EXPECT_EQ(dd.options[0].text, "800 x 600");
    EXPECT_EQ(dd.options[3].text, "1920 x 1080");
    EXPECT_EQ(dd.value(), c.selected);
    // Screen was given the address of a local that dies at the end of this pass, so it must let go
    // of it first.
    Screen::setBackend(nullptr);
  }
}

TEST(GraphicsScript, SensitivityComesFromTheStoreOrIsFour) {
  for (bool stored : {false, true}) {
    SettingsWorld w;
    if (stored) Prefs::setFloat("CameraSensitivity", 9.0f);
    ASSERT_TRUE(w.world.loadSceneJson(kScene));
    w.step();
    EXPECT_FLOAT_EQ(w.get<Slider>("Sens").value(), stored ? 9.0f : 4.0f);
  }
}

TEST(GraphicsScript, AppliesResolutionQualityAndFullScreen) {
  SettingsWorld w;
  ASSERT_TRUE(w.world.loadSceneJson(kScene));
  w.step();
  auto& g = w.get<GraphicsScript>("Graphics");
  // Full screen is switched on first; otherwise a resolution change that reset it would go
  // unnoticed.
  Screen::setFullScreen(true);
  g.SetResolution(0);
  EXPECT_EQ(Screen::width(), g.resolutions[0].width);
  EXPECT_TRUE(Screen::fullScreen()) << "the full-screen state is kept";
  g.SetResolution(99);  // refused with a warning
  EXPECT_EQ(Screen::width(), g.resolutions[0].width);
  g.SetQuality(1);
  EXPECT_EQ(Quality::qualityLevel(), 1);
  g.FullScreen(false);
  EXPECT_FALSE(Screen::fullScreen());
  // The Off object mirrors the state in reverse: active while windowed, inactive in full screen.
  EXPECT_TRUE(g.Off.get()->activeSelf());
  g.FullScreen(true);
  EXPECT_FALSE(g.Off.get()->activeSelf());
}
