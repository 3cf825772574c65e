/*
 * Drives a toggle with simulated clicks in a scene loaded from JSON, where it is wired to a check
 * image and to a probe that records its calls. A click has to flip the state, show or hide the
 * image and hand the new state to the probe, while setIsOnWithoutNotify must leave the probe's
 * record as it was.
 */
#include "engine/ui/toggle.h"

#include "engine/ui/image.h"
#include "ui_test_world.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

using uitest::CallProbe;
using uitest::UiWorld;

TEST(Toggle, AClickFlipsItShowsTheCheckAndPassesTheState) {
  UiWorld ui;
  ASSERT_TRUE(ui.world.loadSceneJson(R"({"objects": [
    {"id": "probe", "name": "Probe", "components": [{"type": "CallProbe"}]},
    {"id": "canvas", "name": "Canvas", "components": [{"type": "Canvas"}], "children": [
      {"id": "fullscreen", "name": "Fullscreen", "components": [
        {"type": "RectTransform", "sizeDelta": [60, 60]},
        {"type": "Image"},
        {"type": "Toggle", "isOn": false, "graphic": {"ref": "check"},
         "onValueChanged": [{"target": {"ref": "probe"}, "method": "SetFlag", "passValue": true}]}],
       "children": [{"id": "check", "name": "Check", "components": [
         {"type": "RectTransform", "sizeDelta": [40, 40]}, {"type": "Image", "color": "#B7003D"}]}]}]}]})"));
  auto* toggle = ui.world.find("Fullscreen")->getComponent<Toggle>();
  auto* check = ui.world.find("Canvas/Fullscreen/Check")->getComponent<Image>();
  auto* probe = ui.world.find("Probe")->getComponent<CallProbe>();
  EXPECT_FALSE(toggle->isOn());
  // The scene does not disable the check image itself, so it is the toggle, loaded with isOn
  // false, that must have hidden it.
  EXPECT_FALSE(check->enabled());
  ui.clickAt({960, 540});
  EXPECT_TRUE(toggle->isOn());
  EXPECT_TRUE(check->enabled());
  ui.clickAt({960, 540});
  EXPECT_FALSE(toggle->isOn());
  EXPECT_EQ(probe->calls, (std::vector<std::string>{"SetFlag true", "SetFlag false"}));
  toggle->setIsOnWithoutNotify(true);
  EXPECT_EQ(probe->calls.size(), 2u);
}

}  // namespace
}  // namespace engine
