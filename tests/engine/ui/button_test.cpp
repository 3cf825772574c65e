/*
 * Clicks a button through the simulated mouse and checks what its scene-defined onClick calls do.
 * Each test loads a scene built by menuScene, in which the button's call is aimed at a CallProbe
 * that records the operations it receives as text. The tests then compare that record, and the
 * log's warnings, with what the binding should give. They also cover the order of scene calls and
 * code listeners, a button that is not interactable, and copies made at run time.
 */
#include "engine/ui/button.h"

#include "ui_test_world.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

namespace engine {
namespace {

using uitest::CallProbe;
using uitest::UiWorld;

// A menu object with the probe and a 200×80 button in the middle of a 1920×1080 canvas whose
// onClick is `call`.
std::string menuScene(const std::string& call) {
  // `call` fills the one placeholder, inside the onClick array, so it must be a complete JSON
  // object.
  return fmt::format(R"({{"objects": [
    {{"id": "menu", "name": "Menu", "components": [{{"type": "CallProbe"}}]}},
    {{"id": "canvas", "name": "Canvas", "components": [{{"type": "Canvas"}}], "children": [
      {{"id": "play", "name": "Play", "components": [
        {{"type": "RectTransform", "sizeDelta": [200, 80]}},
        {{"type": "Image", "color": "#336699"}},
        {{"type": "Button", "onClick": [{}]}}]}}]}}]}})",
                     call);
}

TEST(Button, ClickCallsTheBoundOperationWithItsArgument) {
  struct Case {
    const char* call;
    const char* expected;
  };
  // The operation's parameter decides how `arg` is read: LoadLevel takes a whole number, so 2.6 is
  // rounded to 3, while SetVolume keeps 0.25. Leaving out "component" must still find the
  // operation on the target object.
  const Case cases[] = {
      {R"({"target": {"ref": "menu"}, "component": "CallProbe", "method": "LoadLevel", "arg": 2})",
       "LoadLevel 2"},
      {R"({"target": {"ref": "menu"}, "method": "LoadLevel", "arg": 2.6})", "LoadLevel 3"},
      {R"({"target": {"ref": "menu"}, "method": "SetVolume", "arg": 0.25})", "SetVolume 0.250000"},
      {R"({"target": {"ref": "menu"}, "method": "SetFlag", "argBool": true})", "SetFlag true"},
      {R"({"target": {"ref": "menu"}, "method": "Say", "argString": "hello"})", "Say hello"},
      {R"({"target": {"ref": "menu"}, "method": "Ping"})", "Ping"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.call);
    // A new world for each case starts with an empty probe and log, so the checks on calls and
    // warnings see this click alone.
    UiWorld ui;
    ASSERT_TRUE(ui.world.loadSceneJson(menuScene(c.call)));
    auto* probe = ui.world.find("Menu")->getComponent<CallProbe>();
    ui.clickAt({960, 540});
    EXPECT_EQ(probe->calls, std::vector<std::string>{c.expected});
    EXPECT_EQ(ui.world.log().countLevel(LogLevel::Warning), 0);
  }
}

TEST(Button, BrokenBindingsWarnAndCallNothing) {
  struct Case {
    const char* call;
    const char* warning;
  };
  const Case cases[] = {
      {R"({"method": "LoadLevel", "arg": 2})", "has no target"},
      {R"({"target": {"ref": "menu"}, "method": "Fly"})", "with the operation 'Fly'"},
      {R"({"target": {"ref": "menu"}, "component": "NoSuchType", "method": "Ping"})",
       "no component type 'NoSuchType'"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.call);
    UiWorld ui;
    ASSERT_TRUE(ui.world.loadSceneJson(menuScene(c.call)));
    auto* probe = ui.world.find("Menu")->getComponent<CallProbe>();
    ui.clickAt({960, 540});
    EXPECT_TRUE(probe->calls.empty());
    // Exactly one matching warning is expected, so a click that reported the same fault twice
    // would fail.
    EXPECT_EQ(ui.world.log().countContaining(c.warning), 1);
  }
}

TEST(Button, ListenersFromCodeRunAfterTheSceneCallsAndCanBeRemoved) {
  UiWorld ui;
  ASSERT_TRUE(ui.world.loadSceneJson(menuScene(R"({"target": {"ref": "menu"}, "method": "Ping"})")));
  auto* probe = ui.world.find("Menu")->getComponent<CallProbe>();
  auto* button = ui.world.find("Play")->getComponent<Button>();
  std::vector<std::string> order;
  // The listener looks at the probe to learn the order: if the scene's Ping has already run,
  // `calls` is not empty. The id is kept because removeListener needs it.
  auto id = button->clicked().addListener(
      [&] { order.push_back(probe->calls.empty() ? "listener first" : "listener after call"); });
  ui.clickAt({960, 540});
  EXPECT_EQ(order, std::vector<std::string>{"listener after call"});
  button->clicked().removeListener(id);
  ui.clickAt({960, 540});
  EXPECT_EQ(order.size(), 1u);
  // The second click still reaches the scene's call, giving two Pings, while the removed listener
  // adds nothing to `order`.
  EXPECT_EQ(probe->calls.size(), 2u);

  // Not interactable: the press is still the interface's, but nothing happens.
  button->interactable = false;
  // The press and release are driven by hand, since the capture has to be read while the button is
  // still held.
  ui.input->setMousePosition({960, 540});
  ui.input->holdMouse(MouseButton::Left);
  ui.world.step();
  EXPECT_TRUE(ui.ui->events().isPointerCaptured(kMousePointerId));
  ui.input->releaseMouse(MouseButton::Left);
  ui.world.step();
  EXPECT_EQ(probe->calls.size(), 2u);
}

TEST(Button, InstantiatedCopiesKeepTheirBindings) {
  UiWorld ui;
  ASSERT_TRUE(
      ui.world.loadSceneJson(menuScene(R"({"target": {"ref": "menu"}, "method": "LoadLevel", "arg": 4})")));
  GameObject* original = ui.world.find("Play");
  // The copy gets the original's parent, so it lies under the same canvas.
  GameObject* copy = ui.world.engine().instantiate(*original, nullptr, nullptr,
                                                   &original->transform().parent()->gameObject().transform());
  ASSERT_NE(copy, nullptr);
  auto* copied = copy->getComponent<Button>();
  ASSERT_EQ(copied->onClick.size(), 1u);
  // Menu lies outside the copied object, so the copy's binding must still point at the same Menu
  // and not at a duplicate or null.
  EXPECT_EQ(copied->onClick[0].target.get(), ui.world.find("Menu"));
  // press() is called on the copy directly because both buttons cover the same spot and a click
  // would not say which one answered.
  copied->press();
  EXPECT_EQ(ui.world.find("Menu")->getComponent<CallProbe>()->calls, std::vector<std::string>{"LoadLevel 4"});
}

}  // namespace
}  // namespace engine
