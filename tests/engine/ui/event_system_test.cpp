/*
 * Simulates mouse and finger input and checks which control receives a press, and whether the game
 * should ignore that pointer. The tests build canvases and buttons in code, set the input in
 * screen pixels, step the world so the event system processes it, then read click counters or the
 * per-pointer queries. Input set between two steps is seen at the next one, so a press, a move and
 * a release are each followed by a step. In the default world a canvas unit is one pixel, y grows
 * upwards and the canvas centre is pixel (960, 540).
 */
#include "engine/ui/event_system.h"

#include "engine/platform/cursor.h"

#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "ui_test_world.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

using uitest::UiWorld;

struct Scene {
  GameObject* canvas;
};

// Canvases left at the default sort order tie at 0, so a test that needs one in front must pass a
// higher number.
GameObject* makeCanvas(testing::World& w, const char* name, int sortOrder = 0) {
  GameObject* go = w.create(name);
  go->addComponent<Canvas>()->sortOrder = sortOrder;
  return go;
}

// A button `size` wide centred at `pos` (canvas units from the centre) counting its clicks.
Button* makeButton(testing::World& w, GameObject* parent, const char* name, Vector2 pos, Vector2 size,
                   int* clicks) {
  GameObject* go = w.create(name);
  go->transform().setParent(&parent->transform(), false);
  // The anchor is the parent's centre, so pos is an offset from it: {-300, 0} on a canvas puts the
  // button's middle at pixel (660, 540).
  go->addComponent<RectTransform>()->place({0.5f, 0.5f}, pos, size);
  // The image gives the pointer something to hit. The panel test below shows that clearing an
  // image's raycastTarget lets the pointer through.
  go->addComponent<Image>();
  auto* b = go->addComponent<Button>();
  // The listener keeps the raw pointer, so the counter must stay alive for as long as the button
  // can be clicked.
  b->clicked().addListener([clicks] { ++*clicks; });
  return b;
}

// Two rules decide who is on top: between canvases the higher sortOrder wins, and within one
// canvas the later sibling wins. Only the winner hears the click; it does not fall through to what
// lies beneath.
TEST(EventSystem, TheTopmostElementTakesTheClick) {
  UiWorld ui;
  GameObject* low = makeCanvas(ui.world, "Low");
  GameObject* high = makeCanvas(ui.world, "High", 10);
  GameObject* later = makeCanvas(ui.world, "Later");
  int under = 0, over = 0, onHighCanvas = 0, onLaterCanvas = 0;
  makeButton(ui.world, low, "Under", {0, 0}, {300, 300}, &under);
  makeButton(ui.world, low, "Over", {0, 0}, {300, 300}, &over);
  ui.clickAt({960, 540});
  // The high canvas has nothing at the centre yet: the later sibling on the low canvas wins.
  EXPECT_EQ(under, 0);
  EXPECT_EQ(over, 1);

  // This canvas was created last but has sort order 0, so creation order must not let it beat the
  // canvas with order 10.
  makeButton(ui.world, later, "OnLater", {0, 0}, {100, 100}, &onLaterCanvas);
  makeButton(ui.world, high, "OnHigh", {0, 0}, {100, 100}, &onHighCanvas);
  ui.clickAt({960, 540});
  EXPECT_EQ(onHighCanvas, 1);
  EXPECT_EQ(onLaterCanvas, 0);
  EXPECT_EQ(over, 1);
  // Outside the small buttons the big one still answers.
  ui.clickAt({960 + 120, 540});
  // The point is 120 units right of the centre, past the small buttons' half width of 50 but
  // inside the big buttons' 150.
  EXPECT_EQ(over, 2);
}

TEST(EventSystem, AClickNeedsPressAndReleaseOnTheSameControl) {
  UiWorld ui;
  GameObject* canvas = makeCanvas(ui.world, "Canvas");
  int a = 0, b = 0;
  makeButton(ui.world, canvas, "A", {-300, 0}, {200, 100}, &a);
  makeButton(ui.world, canvas, "B", {300, 0}, {200, 100}, &b);
  // A spans x from 560 to 760 and B from 1160 to 1360, so the pointer goes down in the middle of A
  // and comes up in the middle of B.
  ui.input->setMousePosition({660, 540});
  ui.input->holdMouse(MouseButton::Left);
  ui.world.step();
  ui.input->setMousePosition({1260, 540});
  ui.world.step();
  ui.input->releaseMouse(MouseButton::Left);
  ui.world.step();
  // Neither end of the gesture is enough alone: A had only the press, B only the release.
  EXPECT_EQ(a, 0);
  EXPECT_EQ(b, 0);

  // Sliding back onto the pressed button before letting go still clicks it.
  ui.input->setMousePosition({660, 540});
  ui.input->holdMouse(MouseButton::Left);
  ui.world.step();
  ui.input->setMousePosition({100, 100});
  ui.world.step();
  // This is not the pixel that was pressed, but it still lies in A (560 to 760 by 490 to 590). The
  // click depends on the control under the release, not on how far the pointer travelled.
  ui.input->setMousePosition({670, 545});
  ui.world.step();
  ui.input->releaseMouse(MouseButton::Left);
  ui.world.step();
  EXPECT_EQ(a, 1);
}

// The label fills the button and lies over it as its child, so it is the element hit. The press
// has to travel up the parents to reach the Button component.
TEST(EventSystem, ALabelInsideAButtonPassesItsPressToTheButton) {
  UiWorld ui;
  GameObject* canvas = makeCanvas(ui.world, "Canvas");
  int clicks = 0;
  Button* button = makeButton(ui.world, canvas, "Play", {0, 0}, {300, 100}, &clicks);
  GameObject* label = ui.world.create("Label");
  label->transform().setParent(&button->transform(), false);
  label->addComponent<RectTransform>()->stretchToParent();
  auto* text = label->addComponent<Text>();
  text->text = "Play";
  // Without this the test could pass merely because the pointer went through the label to the
  // button's own image.
  text->raycastTarget = true;
  ui.clickAt({960, 540});
  EXPECT_EQ(clicks, 1);
}

TEST(EventSystem, PressesOnThePanelAreConsumedSoTheGameIgnoresThem) {
  UiWorld ui;
  GameObject* canvas = makeCanvas(ui.world, "Canvas");
  GameObject* panel = ui.world.create("Panel");
  panel->transform().setParent(&canvas->transform(), false);
  // Anchor and pivot are both the lower-left corner, so the panel covers pixels 0 to 400 on both
  // axes. (100, 100) is inside it and (900, 900) is outside.
  panel->addComponent<RectTransform>()->place({0, 0}, {0, 0}, {400, 400}, {0, 0});
  panel->addComponent<Image>()->color = {0, 0, 0, 0.5f};
  EventSystem& events = ui.ui->events();

  // Over the panel: the pointer is the interface's, from the press through its release frame.
  ui.input->setMousePosition({100, 100});
  ui.world.step();
  EXPECT_TRUE(events.isPointerOverUi(kMousePointerId));
  // Hovering does not capture; it takes a press that starts over the interface.
  EXPECT_FALSE(events.isPointerCaptured(kMousePointerId));
  ui.input->holdMouse(MouseButton::Left);
  ui.world.step();
  EXPECT_TRUE(events.consumedThisFrame(kMousePointerId));
  ui.input->setMousePosition({900, 900});  // dragged off the panel: still captured
  ui.world.step();
  // Over and captured are separate answers: the first follows the pointer's present position, the
  // second remembers where the press began.
  EXPECT_FALSE(events.isPointerOverUi(kMousePointerId));
  EXPECT_TRUE(events.isPointerCaptured(kMousePointerId));
  ui.input->releaseMouse(MouseButton::Left);
  ui.world.step();
  // Capture outlasts the button by one frame, so game code that looks at the release in this frame
  // still ignores it. The next step drops it.
  EXPECT_TRUE(events.isPointerCaptured(kMousePointerId));
  ui.world.step();
  EXPECT_FALSE(events.consumedThisFrame(kMousePointerId));

  // A press on the open view is the game's.
  ui.input->holdMouse(MouseButton::Left);
  ui.world.step();
  // The pointer is still at (900, 900), where nothing catches it, so the press is left for the
  // game.
  EXPECT_FALSE(events.consumedThisFrame(kMousePointerId));
  EXPECT_FALSE(events.anyPointerCaptured());
  ui.input->releaseMouse(MouseButton::Left);
  ui.world.step();

  // A hidden panel or one that ignores pointers catches nothing.
  panel->getComponent<Image>()->raycastTarget = false;
  ui.input->setMousePosition({100, 100});
  ui.world.step();
  // The pointer is back inside the panel's area, so only the cleared raycastTarget can explain the
  // result.
  EXPECT_FALSE(events.isPointerOverUi(kMousePointerId));
}

TEST(EventSystem, TouchesArePointersOfTheirOwn) {
  UiWorld ui(true);
  GameObject* canvas = makeCanvas(ui.world, "Canvas");
  int clicks = 0;
  // The offset puts the button's middle at pixel (1560, 240), where finger 1 lands. Finger 0 at
  // (300, 300) is far outside it.
  makeButton(ui.world, canvas, "Fire", {600, -300}, {200, 200}, &clicks);
  ui.input->touch(0, {300, 300}, TouchPhase::Began);   // on the open view
  ui.input->touch(1, {1560, 240}, TouchPhase::Began);  // on the button
  ui.world.step();
  EventSystem& events = ui.ui->events();
  // Both fingers land in the same frame, yet each id is judged alone: one press belongs to the
  // game and the other to the interface.
  EXPECT_FALSE(events.consumedThisFrame(0));
  EXPECT_TRUE(events.consumedThisFrame(1));
  ui.input->touch(1, {1560, 240}, TouchPhase::Ended);
  ui.world.step();
  EXPECT_EQ(clicks, 1);
  ui.input->touch(0, {300, 300}, TouchPhase::Ended);
  ui.world.step();
  // Lifting finger 0 over the open view must not add a click to the button that finger 1 used.
  EXPECT_EQ(clicks, 1);
}

TEST(EventSystem, ALockedCursorTakesNoPartInTheInterface) {
  UiWorld ui;
  GameObject* canvas = makeCanvas(ui.world, "Canvas");
  int clicks = 0;
  makeButton(ui.world, canvas, "Crosshair", {0, 0}, {64, 64}, &clicks);
  Cursor::setLockState(CursorLockMode::Locked);
  ui.clickAt({960, 540});
  EXPECT_EQ(clicks, 0);
  ui.input->holdMouse(MouseButton::Left);
  ui.world.step();
  // The locked pointer is still over the button, so this also shows that the press is left to the
  // game, not merely that no click is counted.
  EXPECT_FALSE(ui.ui->events().consumedThisFrame(kMousePointerId));
  ui.input->releaseMouse(MouseButton::Left);
  ui.world.step();
  // The lock is static state, not part of the world, so it has to be undone here. Otherwise the
  // click below would be ignored as well.
  Cursor::reset();
  ui.clickAt({960, 540});
  EXPECT_EQ(clicks, 1);
}

// The click listener loads a new scene while the button's own event is still running, which
// removes the button, its canvas and the target of the other finger's press.
TEST(EventSystem, AClickThatReplacesTheSceneAtOnceIsSafe) {
  UiWorld ui(true);
  GameObject* canvas = makeCanvas(ui.world, "Canvas");
  int clicks = 0;
  Button* play = makeButton(ui.world, canvas, "Play", {0, 0}, {300, 100}, &clicks);
  play->clicked().addListener(
      [&] { ui.world.loadSceneJson(R"({"objects": [{"name": "Level"}]})", "level"); });
  // Two fingers: the second is still down when the first one's click swaps the scene.
  ui.input->touch(0, {960, 540}, TouchPhase::Began);
  ui.input->touch(1, {970, 540}, TouchPhase::Began);
  ui.world.step();
  ui.input->touch(0, {960, 540}, TouchPhase::Ended);
  ui.world.step();
  EXPECT_EQ(clicks, 1);
  EXPECT_NE(ui.world.find("Level"), nullptr);
  EXPECT_EQ(ui.world.find("Canvas"), nullptr);
  ui.input->touch(1, {970, 540}, TouchPhase::Ended);
  // Finger 1 pressed a button that no longer exists, so its release must find no target and add no
  // click. The second step lets the capture of the release frame lapse before it is checked.
  ui.world.step(2);
  EXPECT_EQ(clicks, 1);
  EXPECT_FALSE(ui.ui->events().anyPointerCaptured());
}

}  // namespace
}  // namespace engine
