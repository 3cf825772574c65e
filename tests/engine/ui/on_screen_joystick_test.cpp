#include "engine/ui/on_screen_joystick.h"

#include "engine/input/input.h"
#include "engine/input/virtual_input.h"
#include "ui_test_world.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

using uitest::UiWorld;

// The joystick covers the left half of a 1920×1080 screen with a 100-unit range.
const char* kScene = R"({"objects": [
  {"id": "canvas", "name": "Canvas", "components": [{"type": "Canvas"}], "children": [
    {"id": "stick", "name": "Joystick", "components": [
      {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0.5, 1], "sizeDelta": [0, 0]},
      {"type": "OnScreenJoystick", "movementRange": 100}]}]}]})";

TEST(OnScreenJoystick, AScriptedTouchDrivesTheMovementAxes) {
  UiWorld ui(true);
  ASSERT_TRUE(ui.world.loadSceneJson(kScene));
  auto* stick = ui.world.find("Joystick")->getComponent<OnScreenJoystick>();

  ui.input->touch(0, {400, 300}, TouchPhase::Began);
  ui.world.step();
  EXPECT_TRUE(stick->active());
  ui.input->touch(0, {450, 300}, TouchPhase::Moved);
  ui.world.step();
  EXPECT_NEAR(stick->value().x, 0.5f, 1e-4f);
  // The virtual axes reach game code one frame later, like every input.
  ui.world.step();
  EXPECT_NEAR(VirtualInput::getAxis("Horizontal"), 0.5f, 1e-4f);
  EXPECT_NEAR(Input::getAxisRaw("Horizontal"), 0.5f, 1e-4f);
  EXPECT_NEAR(VirtualInput::getAxis("Vertical"), 0.0f, 1e-4f);

  // Pushed past the range diagonally: the knob stops at the rim, the value has length 1.
  ui.input->touch(0, {400 + 300, 300 + 300}, TouchPhase::Moved);
  ui.world.step(2);
  EXPECT_NEAR(VirtualInput::getAxis("Horizontal"), 0.7071f, 1e-3f);
  EXPECT_NEAR(VirtualInput::getAxis("Vertical"), 0.7071f, 1e-3f);

  // Down and left, then lifted: back to rest.
  ui.input->touch(0, {400 - 30, 300 - 40}, TouchPhase::Moved);
  ui.world.step(2);
  EXPECT_NEAR(VirtualInput::getAxis("Horizontal"), -0.3f, 1e-4f);
  EXPECT_NEAR(VirtualInput::getAxis("Vertical"), -0.4f, 1e-4f);
  ui.input->touch(0, {370, 260}, TouchPhase::Ended);
  ui.world.step(2);
  EXPECT_FALSE(stick->active());
  EXPECT_EQ(VirtualInput::getAxis("Horizontal"), 0.0f);
  EXPECT_EQ(VirtualInput::getAxis("Vertical"), 0.0f);
}

TEST(OnScreenJoystick, FingersOnTheRightHalfLeaveItAlone) {
  UiWorld ui(true);
  ASSERT_TRUE(ui.world.loadSceneJson(kScene));
  auto* stick = ui.world.find("Joystick")->getComponent<OnScreenJoystick>();
  ui.input->touch(0, {1500, 500}, TouchPhase::Began);
  ui.world.step();
  ui.input->touch(0, {1300, 500}, TouchPhase::Moved);
  ui.world.step(2);
  EXPECT_FALSE(stick->active());
  EXPECT_EQ(VirtualInput::getAxis("Horizontal"), 0.0f);
  // That look finger is the game's; a second finger on the left still steers.
  EXPECT_FALSE(ui.ui->events().consumedThisFrame(0));
  ui.input->touch(1, {300, 300}, TouchPhase::Began);
  ui.world.step();
  ui.input->touch(1, {300, 380}, TouchPhase::Moved);
  ui.world.step(2);
  EXPECT_NEAR(VirtualInput::getAxis("Vertical"), 0.8f, 1e-4f);
  EXPECT_TRUE(ui.ui->events().consumedThisFrame(1));
}

TEST(OnScreenJoystick, ExistsOnlyInMobileMode) {
  UiWorld ui(false);
  ASSERT_TRUE(ui.world.loadSceneJson(kScene));
  ASSERT_EQ(ui.world.find("Canvas")->transform().childCount(), 1);
  GameObject* stick = &ui.world.find("Canvas")->transform().getChild(0)->gameObject();
  EXPECT_FALSE(stick->activeSelf());
  ui.input->setMousePosition({400, 300});
  ui.input->holdMouse(MouseButton::Left);
  ui.world.step();
  EXPECT_FALSE(ui.ui->events().consumedThisFrame(kMousePointerId));
}

}  // namespace
}  // namespace engine
