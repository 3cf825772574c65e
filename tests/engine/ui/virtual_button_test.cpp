/*
 * Drives an on-screen button with simulated touches and reads it back by name through
 * VirtualInput. Each test builds its own UiWorld, loads the same scene, sets the touch or mouse
 * state and then steps the world, because input has to be carried through frames before a check
 * can see it. The mobile flag given to UiWorld decides whether the panel that holds the button is
 * active.
 */
#include "engine/ui/virtual_button.h"

#include "engine/input/virtual_input.h"
#include "ui_test_world.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

using uitest::UiWorld;

// The button hangs from the bottom-right corner of a full-screen panel, so on the 1920 by 1080
// screen its offset of (-200, 200) lands at pixel (1720, 200), where the tests press.
const char* kScene = R"({"objects": [
  {"id": "canvas", "name": "Canvas", "components": [{"type": "Canvas"}], "children": [
    {"id": "mobile", "name": "MobileUI", "components": [
      {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
      {"type": "MobileOnly"}],
     "children": [
      {"id": "fire", "name": "Fire", "components": [
        {"type": "RectTransform", "anchorMin": [1, 0], "anchorMax": [1, 0], "anchoredPosition": [-200, 200], "sizeDelta": [160, 160]},
        {"type": "Image", "cornerRadius": 80},
        {"type": "VirtualButton", "buttonName": "Fire"}]}]}]}]})";

TEST(VirtualButton, HoldsItsNamedButtonWhileAFingerIsOnIt) {
  UiWorld ui(true);
  ASSERT_TRUE(ui.world.loadSceneJson(kScene));
  const Vector2 fire{1920 - 200, 200};
  ui.input->touch(3, fire, TouchPhase::Began);
  ui.world.step();
  // The press reaches game code at the start of the next frame and is "down" for that frame.
  EXPECT_FALSE(VirtualInput::getButton("Fire"));
  ui.world.step();
  EXPECT_TRUE(VirtualInput::getButtonDown("Fire"));
  ui.world.step();
  EXPECT_TRUE(VirtualInput::getButton("Fire"));
  EXPECT_FALSE(VirtualInput::getButtonDown("Fire"));

  // A second finger joins; the button stays down until the last one lifts.
  ui.input->touch(4, fire + Vector2{20, 0}, TouchPhase::Began);
  ui.world.step(2);
  ui.input->touch(3, fire, TouchPhase::Ended);
  ui.world.step(2);
  EXPECT_TRUE(VirtualInput::getButton("Fire"));
  ui.input->touch(4, fire, TouchPhase::Ended);
  ui.world.step(2);
  EXPECT_TRUE(VirtualInput::getButtonUp("Fire"));
  EXPECT_FALSE(VirtualInput::getButton("Fire"));
}

TEST(VirtualButton, HidingTheButtonUnderAFingerReleasesIt) {
  UiWorld ui(true);
  ASSERT_TRUE(ui.world.loadSceneJson(kScene));
  ui.input->touch(0, {1920 - 200, 200}, TouchPhase::Began);
  ui.world.step(2);
  ASSERT_TRUE(VirtualInput::getButton("Fire"));
  // No Ended touch is sent, so finger 0 is still down and the release can only come from the panel
  // going inactive.
  ui.world.find("Canvas/MobileUI")->setActive(false);
  ui.world.step(2);
  EXPECT_FALSE(VirtualInput::getButton("Fire"));
}

TEST(VirtualButton, TheTouchPanelIsHiddenOnDesktop) {
  UiWorld ui(false);
  ASSERT_TRUE(ui.world.loadSceneJson(kScene));
  EXPECT_EQ(ui.world.find("Canvas/MobileUI"), nullptr);  // inactive objects are not found
  ui.input->setMousePosition({1920 - 200, 200});
  ui.input->holdMouse(MouseButton::Left);
  ui.world.step(2);
  EXPECT_FALSE(VirtualInput::getButton("Fire"));
  // An unconsumed press shows that the hidden panel does not swallow clicks at that spot.
  EXPECT_FALSE(ui.ui->events().consumedThisFrame(kMousePointerId));
}

}  // namespace
}  // namespace engine
