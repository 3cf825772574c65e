#include "engine/ui/dropdown.h"

#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "ui_test_world.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

using uitest::CallProbe;
using uitest::UiWorld;

// A 400×60 dropdown centred on the canvas; its options open below it, 60 units a row after a
// 6-unit margin, so option i is centred at y = 540 - 30 - 2 - 6 - 30 - 60 i.
const char* kScene = R"({"objects": [
  {"id": "settings", "name": "Settings", "components": [{"type": "CallProbe"}]},
  {"id": "canvas", "name": "Canvas", "components": [{"type": "Canvas"}], "children": [
    {"id": "language", "name": "Language", "components": [
      {"type": "RectTransform", "sizeDelta": [400, 60]},
      {"type": "Image", "color": "#303030"},
      {"type": "Dropdown", "captionText": {"ref": "caption"},
       "options": [{"text": "English"}, {"text": "Deutsch"}, {"text": "日本語"}],
       "onValueChanged": [{"target": {"ref": "settings"}, "method": "LoadLevel", "passValue": true}]}],
     "children": [
      {"id": "caption", "name": "Caption", "components": [
        {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
        {"type": "Text", "fontSize": 28}]}]}]}]})";

float optionY(int i) { return 540.0f - 30 - 2 - 6 - 30 - 60.0f * static_cast<float>(i); }

TEST(Dropdown, PickingAnOptionSelectsItAndFiresSceneCallsAndListeners) {
  UiWorld ui;
  ASSERT_TRUE(ui.world.loadSceneJson(kScene));
  auto* dropdown = ui.world.find("Language")->getComponent<Dropdown>();
  auto* caption = ui.world.find("Canvas/Language/Caption")->getComponent<Text>();
  auto* probe = ui.world.find("Settings")->getComponent<CallProbe>();
  EXPECT_EQ(caption->text, "English");
  std::vector<int> heard;
  dropdown->valueChanged().addListener([&](int v) { heard.push_back(v); });

  ui.clickAt({960, 540});
  ASSERT_TRUE(dropdown->isExpanded());
  ui.clickAt({960, optionY(2)});
  EXPECT_FALSE(dropdown->isExpanded());
  EXPECT_EQ(dropdown->value(), 2);
  EXPECT_EQ(caption->text, "日本語");
  EXPECT_EQ(probe->calls, std::vector<std::string>{"LoadLevel 2"});
  EXPECT_EQ(heard, std::vector<int>{2});

  // Choosing the option already shown fires nothing.
  ui.clickAt({960, 540});
  ui.clickAt({960, optionY(2)});
  EXPECT_EQ(heard.size(), 1u);

  // removeAllListeners drops code listeners only; the scene's call stays.
  dropdown->valueChanged().removeAllListeners();
  int only = -1;
  dropdown->valueChanged().addListener([&](int v) { only = v; });
  ui.clickAt({960, 540});
  ui.clickAt({960, optionY(1)});
  EXPECT_EQ(only, 1);
  EXPECT_EQ(heard.size(), 1u);
  EXPECT_EQ(probe->calls.back(), "LoadLevel 1");
}

TEST(Dropdown, APressOutsideTheOpenListOnlyClosesIt) {
  UiWorld ui;
  ASSERT_TRUE(ui.world.loadSceneJson(kScene));
  auto* dropdown = ui.world.find("Language")->getComponent<Dropdown>();
  ui.clickAt({960, 540});
  ASSERT_TRUE(dropdown->isExpanded());
  ui.input->setMousePosition({100, 1000});
  ui.input->holdMouse(MouseButton::Left);
  ui.world.step();
  // The closing press belongs to the interface, not the game.
  EXPECT_TRUE(ui.ui->events().isPointerCaptured(kMousePointerId));
  ui.input->releaseMouse(MouseButton::Left);
  ui.world.step();
  EXPECT_FALSE(dropdown->isExpanded());
  EXPECT_EQ(dropdown->value(), 0);
  // Pressing on the dropdown itself while open closes it too (and does not reopen it).
  ui.clickAt({960, 540});
  ui.clickAt({960, 540});
  EXPECT_FALSE(dropdown->isExpanded());
}

TEST(Dropdown, FilledFromCodeWithTheShownValueRefreshed) {
  UiWorld ui;
  ASSERT_TRUE(ui.world.loadSceneJson(kScene));
  auto* dropdown = ui.world.find("Language")->getComponent<Dropdown>();
  auto* caption = ui.world.find("Canvas/Language/Caption")->getComponent<Text>();
  int events = 0;
  dropdown->valueChanged().addListener([&](int) { ++events; });
  dropdown->clearOptions();
  EXPECT_EQ(caption->text, "");
  dropdown->addOptions({"30 FPS", "60 FPS", "90 FPS", "120 FPS"});
  dropdown->setValueWithoutNotify(3);
  dropdown->refreshShownValue();
  EXPECT_EQ(caption->text, "120 FPS");
  dropdown->setValue(9);  // clamped to the last option, which is already shown
  EXPECT_EQ(dropdown->value(), 3);
  EXPECT_EQ(events, 0);
  dropdown->setValue(-1);
  EXPECT_EQ(dropdown->value(), 0);
  EXPECT_EQ(events, 1);
  EXPECT_EQ(caption->text, "30 FPS");
}

TEST(Dropdown, ListsOpenUpwardsOrShiftToStayOnTheScreen) {
  UiWorld ui;
  GameObject* canvas = ui.world.create("Canvas");
  canvas->addComponent<Canvas>();
  GameObject* go = ui.world.create("Low");
  go->transform().setParent(&canvas->transform(), false);
  go->addComponent<RectTransform>()->place({0.5f, 0}, {0, 60}, {400, 60});
  auto* low = go->addComponent<Dropdown>();
  low->addOptions({"a", "b", "c"});
  low->show();
  ui.world.step();  // lays the canvas out
  int option = -1;
  // Near the bottom edge the list opens above: the first option sits right above the box.
  EXPECT_TRUE(low->popupHit({960, 60 + 30 + 2 + 6 + 150}, option));
  EXPECT_EQ(option, 0);
  EXPECT_FALSE(low->popupHit({960, 20}, option));

  // Taller than the screen either way: shifted so its end is on screen.
  low->hide();
  std::vector<std::string> many;
  for (int i = 0; i < 30; ++i) many.push_back("option " + std::to_string(i));
  low->clearOptions();
  low->addOptions(many);
  low->show();
  ui.world.step();
  EXPECT_TRUE(low->popupHit({960, 1075}, option));
  EXPECT_GE(option, 0);
  EXPECT_TRUE(low->popupHit({960, 5}, option));
}

}  // namespace
}  // namespace engine
