#include "engine/ui/slider.h"

#include "engine/ui/rect_transform.h"

#include "ui_test_world.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

using uitest::CallProbe;
using uitest::UiWorld;

// A 1000-unit slider centred on a 1920×1080 canvas, track from x = 460 to 1460, with a fill and
// a handle inside a "Track" child; its value-changed calls SetVolume with the new value.
const char* kScene = R"({"objects": [
  {"id": "audio", "name": "Audio", "components": [{"type": "CallProbe"}]},
  {"id": "canvas", "name": "Canvas", "components": [{"type": "Canvas"}], "children": [
    {"id": "volume", "name": "Volume", "components": [
      {"type": "RectTransform", "sizeDelta": [1000, 40]},
      {"type": "Image", "color": "#202020"},
      {"type": "Slider", "minValue": 0, "maxValue": 1, "value": 0.5,
       "fillRect": {"ref": "fill"}, "handleRect": {"ref": "handle"},
       "onValueChanged": [{"target": {"ref": "audio"}, "method": "SetVolume", "passValue": true}]}],
     "children": [
      {"id": "track", "name": "Track", "components": [
        {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]}],
       "children": [
        {"id": "fill", "name": "Fill", "components": [
          {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0.5, 1], "sizeDelta": [0, 0]},
          {"type": "Image", "color": "#B7003D", "raycastTarget": false}]},
        {"id": "handle", "name": "Handle", "components": [
          {"type": "RectTransform", "sizeDelta": [30, 50]},
          {"type": "Image"}]}]}]}]}]})";

TEST(Slider, DraggingFollowsThePointerAlongTheTrack) {
  UiWorld ui;
  ASSERT_TRUE(ui.world.loadSceneJson(kScene));
  auto* slider = ui.world.find("Volume")->getComponent<Slider>();
  auto* probe = ui.world.find("Audio")->getComponent<CallProbe>();
  EXPECT_FLOAT_EQ(slider->value(), 0.5f);

  ui.input->setMousePosition({560, 540});  // a tenth along
  ui.input->holdMouse(MouseButton::Left);
  ui.world.step();
  EXPECT_NEAR(slider->value(), 0.1f, 1e-4f);
  ui.input->setMousePosition({1210, 700});  // three quarters, off the slider vertically
  ui.world.step();
  EXPECT_NEAR(slider->value(), 0.75f, 1e-4f);
  ui.input->setMousePosition({1900, 540});  // beyond the end
  ui.world.step();
  EXPECT_FLOAT_EQ(slider->value(), 1.0f);
  ui.input->releaseMouse(MouseButton::Left);
  ui.world.step();

  EXPECT_EQ(probe->calls,
            (std::vector<std::string>{"SetVolume 0.100000", "SetVolume 0.750000", "SetVolume 1.000000"}));
  // The fill stretches to the value and the handle sits at its end.
  auto* fill = ui.world.find("Canvas/Volume/Track/Fill")->getComponent<RectTransform>();
  auto* handle = ui.world.find("Canvas/Volume/Track/Handle")->getComponent<RectTransform>();
  EXPECT_FLOAT_EQ(fill->anchorMax.x, 1.0f);
  EXPECT_NEAR(handle->screenBounds().center().x, 1460.0f, 0.01f);
  slider->setValueWithoutNotify(0.2f);
  EXPECT_NEAR(fill->screenBounds().width, 200.0f, 0.01f);
  EXPECT_EQ(probe->calls.size(), 3u);
}

TEST(Slider, WholeNumbersAndRangeChangesKeepTheValueValid) {
  UiWorld ui;
  ASSERT_TRUE(ui.world.loadSceneJson(kScene));
  auto* slider = ui.world.find("Volume")->getComponent<Slider>();
  std::vector<float> heard;
  slider->valueChanged().addListener([&](float v) { heard.push_back(v); });

  // A health bar: maximum first, then the value.
  slider->setMaxValue(100.0f);
  slider->setValue(100.0f);
  EXPECT_FLOAT_EQ(slider->value(), 100.0f);
  slider->setValue(250.0f);
  EXPECT_FLOAT_EQ(slider->value(), 100.0f);
  slider->setValue(-5.0f);
  EXPECT_FLOAT_EQ(slider->value(), 0.0f);
  slider->setWholeNumbers(true);
  slider->setValue(41.6f);
  EXPECT_FLOAT_EQ(slider->value(), 42.0f);
  EXPECT_NEAR(slider->normalizedValue(), 0.42f, 1e-5f);
  slider->setValue(42.2f);  // rounds to the same number: no event
  slider->setMaxValue(10.0f);
  EXPECT_FLOAT_EQ(slider->value(), 10.0f);
  EXPECT_EQ(heard, (std::vector<float>{100.0f, 0.0f, 42.0f, 10.0f}));
}

}  // namespace
}  // namespace engine
