#include "engine/ui/world_label.h"

#include "engine/render/camera.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "ui_test_world.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

using uitest::UiWorld;

// A camera at the origin looking along +Z, a crate 10 m ahead and one behind the camera, each
// with a label on a 1920x1080 canvas (one canvas unit per pixel).
const char* kScene = R"({"objects": [
  {"id": "cam", "name": "Camera", "tag": "MainCamera", "components": [{"type": "Camera"}]},
  {"id": "ahead", "name": "Ahead", "transform": {"position": [0, 0, 10]}},
  {"id": "behind", "name": "Behind", "transform": {"position": [0, 0, -10]}},
  {"name": "Labels", "components": [{"type": "Canvas"}], "children": [
    {"name": "AheadLabel", "components": [{"type": "RectTransform"}, {"type": "Text", "text": "Ahead"},
      {"type": "WorldLabel", "target": {"ref": "ahead"}, "offset": [0, 0, 0]}]},
    {"name": "PointLabel", "components": [{"type": "RectTransform"}, {"type": "Text", "text": "Point"},
      {"type": "WorldLabel", "offset": [2, 1, 10]}]},
    {"name": "BehindLabel", "components": [{"type": "RectTransform"}, {"type": "Text", "text": "Behind"},
      {"type": "WorldLabel", "target": {"ref": "behind"}}]}]}]})";

TEST(WorldLabel, FloatsWhereItsTargetAppearsAndHidesBehindTheCamera) {
  UiWorld ui;
  ASSERT_TRUE(ui.world.loadSceneJson(kScene));
  ui.world.step();
  Camera* camera = Camera::main();
  ASSERT_NE(camera, nullptr);
  struct Case {
    const char* label;
    Vector3 world;
  };
  const Case cases[] = {{"AheadLabel", {0, 0, 10}}, {"PointLabel", {2, 1, 10}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    GameObject* label = ui.world.find(c.label);
    const Vector3 screen = camera->worldToScreenPoint(c.world);
    const auto* rect = label->getComponent<RectTransform>();
    EXPECT_NEAR(rect->anchoredPosition.x, screen.x, 0.01f);
    EXPECT_NEAR(rect->anchoredPosition.y, screen.y, 0.01f);
    EXPECT_TRUE(label->getComponent<Text>()->enabled());
  }
  EXPECT_FALSE(ui.world.find("BehindLabel")->getComponent<Text>()->enabled());
  // The target moves behind the camera: its label goes; back in front, it returns.
  GameObject* ahead = ui.world.find("Ahead");
  ahead->transform().setPosition({0, 0, -5});
  ui.world.step();
  EXPECT_FALSE(ui.world.find("AheadLabel")->getComponent<Text>()->enabled());
  ahead->transform().setPosition({0, 0, 5});
  ui.world.step();
  EXPECT_TRUE(ui.world.find("AheadLabel")->getComponent<Text>()->enabled());
}

}  // namespace
}  // namespace engine
