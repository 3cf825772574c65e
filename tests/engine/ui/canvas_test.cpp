/*
 * Builds canvases from code and checks the draw lists they produce, without rendering them. Images
 * are added under a canvas or under each other, the lists are built for a 1920×1080 screen, and
 * the vertex colours and draw commands are read back. Colour tells the quads apart, which shows
 * the drawing order, and the commands show where a texture change splits a batch. The last test
 * checks the order of whole canvases.
 */
#include "engine/ui/canvas.h"

#include "engine/render/texture.h"
#include "engine/ui/image.h"
#include "ui_test_world.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

using uitest::UiWorld;

// The object joins its parent before it gets its rect, and images added later become later
// siblings, so the order of calls is the drawing order. Anchor and pivot are both (0, 0), so `r`
// is measured from the parent's corner.
GameObject* addImage(testing::World& w, GameObject* parent, const char* name, Rect r, Color c) {
  GameObject* go = w.create(name);
  go->transform().setParent(&parent->transform(), false);
  go->addComponent<RectTransform>()->place({0, 0}, {r.x, r.y}, {r.width, r.height}, {0, 0});
  go->addComponent<Image>()->color = c;
  return go;
}

// The colour of the first vertex of each quad, in list order.
std::vector<uint32_t> quadColors(const UiDrawList& list) {
  // A quad has four vertices of one colour, so stepping by 4 reads one entry per image.
  std::vector<uint32_t> out;
  for (size_t i = 0; i < list.vertices().size(); i += 4) out.push_back(list.vertices()[i].color);
  return out;
}

TEST(Canvas, DrawsInHierarchyOrderAndSkipsHiddenElements) {
  UiWorld ui;
  GameObject* canvasGo = ui.world.create("Canvas");
  canvasGo->addComponent<Canvas>();
  const Color red{1, 0, 0, 1}, green{0, 1, 0, 1}, blue{0, 0, 1, 1}, grey{0.5f, 0.5f, 0.5f, 1};
  GameObject* a = addImage(ui.world, canvasGo, "A", {0, 0, 10, 10}, red);
  addImage(ui.world, a, "A child", {0, 0, 10, 10}, green);
  addImage(ui.world, canvasGo, "B", {0, 0, 10, 10}, blue);
  // Two ways of hiding are tried: an inactive object and a disabled Image on an active one. Grey
  // must not appear in the list for either.
  GameObject* hidden = addImage(ui.world, canvasGo, "Hidden", {0, 0, 10, 10}, grey);
  GameObject* disabled = addImage(ui.world, canvasGo, "Disabled", {0, 0, 10, 10}, grey);
  hidden->setActive(false);
  disabled->getComponent<Image>()->setEnabled(false);

  std::vector<UiDrawList> lists;
  ui.ui->buildDrawLists(1920, 1080, lists);
  ASSERT_EQ(lists.size(), 1u);
  EXPECT_EQ(quadColors(lists[0]), (std::vector<uint32_t>{packColor(red), packColor(green), packColor(blue)}));
  // Untextured quads share one draw call.
  EXPECT_EQ(lists[0].commands().size(), 1u);

  // Moving B first puts it under A.
  ui.world.find("B")->transform().setAsFirstSibling();
  // The same vector is passed again, so the build must replace the old contents and not append to
  // them. A's child still follows A.
  ui.ui->buildDrawLists(1920, 1080, lists);
  EXPECT_EQ(quadColors(lists[0]), (std::vector<uint32_t>{packColor(blue), packColor(red), packColor(green)}));
}

TEST(Canvas, ATextureChangeStartsANewDrawCall) {
  UiWorld ui;
  GameObject* canvasGo = ui.world.create("Canvas");
  canvasGo->addComponent<Canvas>();
  auto sprite = Texture::checker();
  addImage(ui.world, canvasGo, "Plain", {0, 0, 10, 10}, Color::white());
  addImage(ui.world, canvasGo, "Sprite1", {0, 0, 10, 10}, Color::white())->getComponent<Image>()->sprite =
      sprite;
  addImage(ui.world, canvasGo, "Sprite2", {0, 0, 10, 10}, Color::white())->getComponent<Image>()->sprite =
      sprite;
  addImage(ui.world, canvasGo, "Plain2", {0, 0, 10, 10}, Color::white());
  UiDrawList list;
  canvasGo->getComponent<Canvas>()->buildDrawList(list, 1920, 1080);
  // Plain2 uses the white texture like Plain but cannot join its batch, as that would draw it
  // before the sprites. The two sprites share one command: 2 quads of 6 indices make 12.
  ASSERT_EQ(list.commands().size(), 3u);
  EXPECT_EQ(list.commands()[0].texture, UiDrawList::whiteTexture());
  EXPECT_EQ(list.commands()[1].texture, sprite.get());
  EXPECT_EQ(list.commands()[1].indexCount, 12u);
  EXPECT_EQ(list.commands()[2].texture, UiDrawList::whiteTexture());
}

TEST(Canvas, CanvasesDrawBySortOrderThenEnableOrder) {
  UiWorld ui;
  GameObject* overlay = ui.world.create("Overlay");
  // The overlay is created first but has the highest sort order, so it must come last. The other
  // two tie on the default order and fall back to the order in which they were enabled.
  overlay->addComponent<Canvas>()->sortOrder = 5;
  GameObject* hud = ui.world.create("Hud");
  hud->addComponent<Canvas>();
  GameObject* menu = ui.world.create("Menu");
  menu->addComponent<Canvas>();
  std::vector<Canvas*> order = ui.ui->canvases();
  ASSERT_EQ(order.size(), 3u);
  EXPECT_EQ(&order[0]->gameObject(), hud);
  EXPECT_EQ(&order[1]->gameObject(), menu);
  EXPECT_EQ(&order[2]->gameObject(), overlay);
  menu->setActive(false);
  EXPECT_EQ(ui.ui->canvases().size(), 2u);
}

}  // namespace
}  // namespace engine
