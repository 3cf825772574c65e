/*
 * Drags touch controls about in a LayoutEditor with a simulated finger and checks grid snapping,
 * refused drops, saving and resetting. The fixture loads a scene holding only a canvas and the
 * editor and steps one frame; controls such as Jump and Fire come from the editor's own layout.
 * The drag helper plays a touch frame by frame, after which tests read the layout, the selection
 * or the stored Prefs keys.
 */
#include "engine/ui/layout_editor.h"

#include "engine/core/asset_root.h"
#include "engine/core/reflection.h"
#include "engine/storage/prefs.h"
#include "engine/ui/image.h"
#include "ui_test_world.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

using uitest::UiWorld;

// The editor stretches over the whole canvas, so at 1920 by 1080 its canvas positions can be used
// directly as touch pixels. The centreOf helper relies on this.
const char* kEditor = R"({"objects": [
  {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
    {"id": "editor", "name": "Editor", "components": [
      {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
      {"type": "LayoutEditor"}]}]}]})";

struct EditorTest : ::testing::Test {
  EditorTest() {
    EXPECT_TRUE(ui.world.loadSceneJson(kEditor));
    editor = ui.world.find("Editor")->getComponent<LayoutEditor>();
    ui.world.step();
  }
  // A finger that lands on `from`, moves in `steps` frames to `to` and, if `lift`, lets go.
  void drag(Vector2 from, Vector2 to, int steps, bool lift = true) {
    ui.input->touch(1, from, TouchPhase::Began);
    ui.world.step();
    for (int i = 1; i <= steps; ++i) {
      // The cast keeps the division from being done in integers, which would hold the finger at
      // the start until the last frame. At i equal to steps it lands exactly on the target.
      ui.input->touch(1, from + (to - from) * (static_cast<float>(i) / steps), TouchPhase::Moved);
      ui.world.step();
    }
    // Leaving the finger down lets a test look at the editor in mid-drag; that test must then end
    // touch 1 itself.
    if (!lift) return;
    ui.input->touch(1, to, TouchPhase::Ended);
    ui.world.step(2);
  }
  Vector2 centreOf(const char* name) const {
    return editor->layout().rectOf(editor->layout().indexOf(name), editor->canvasSize()).center();
  }

  UiWorld ui{true, 1920, 1080};
  // The world in ui owns the component, so this pointer is good only while the loaded scene lives.
  LayoutEditor* editor = nullptr;
};

TEST_F(EditorTest, DraggingATileMovesItsControlOnTheGrid) {
  ASSERT_TRUE(editor->hasLayout());
  // The tile is gripped at its centre, so its centre follows the finger. The results fit steps of
  // 20: 1003 goes down to 1000 and 611 goes up to 620.
  drag(centreOf("Jump"), {1003, 611}, 6);
  EXPECT_EQ(editor->selected(), editor->layout().indexOf("Jump"));
  Vector2 c = centreOf("Jump");
  EXPECT_FLOAT_EQ(c.x, 1000.0f);
  EXPECT_FLOAT_EQ(c.y, 620.0f);
  EXPECT_FALSE(editor->dragging());
}

TEST_F(EditorTest, ADropOnAnotherControlIsRefusedAndTheTileGoesBack) {
  Vector2 home = centreOf("Reload");
  // The finger stays down on the fire button, because the refusal can be seen only while the tile
  // is being held there.
  drag(home, centreOf("Fire"), 8, false);
  EXPECT_TRUE(editor->dragRefused()) << "outlined in red while it hovers over the fire button";
  EXPECT_EQ(editor->lastCheck().conflict, LayoutConflict::Control);
  ui.input->touch(1, centreOf("Fire"), TouchPhase::Ended);
  ui.world.step(2);
  EXPECT_FALSE(editor->dragRefused());
  // The finger passed through free places on the way, so the tile rests at the last of them,
  // never over the fire button.
  EXPECT_TRUE(editor->layout().check(editor->layout().indexOf("Reload"), editor->canvasSize()).ok());
  EXPECT_FALSE(editor->layout().firstConflict(editor->canvasSize()).has_value());
}

TEST_F(EditorTest, SavingStoresTheLayoutAndResetRestoresTheDefault) {
  drag(centreOf("Sprint"), {800, 500}, 4);
  editor->SaveLayout();
  EXPECT_TRUE(Prefs::hasKey("TouchLayout_Sprint"));
  editor->ResetLayout();
  EXPECT_EQ(editor->layout().controls(), editor->layout().defaults());
  // Reset must remove the stored key as well as restore the live layout, or the saved Sprint
  // position would outlast it.
  EXPECT_FALSE(Prefs::hasKey("TouchLayout_Sprint"));
}

}  // namespace
}  // namespace engine
