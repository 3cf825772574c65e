// A label in a box too small for its text: it wraps while the box has room for the lines, then
// shrinks down to its floor, and only then clips, warning once with the object, key and language.
#include "engine/ui/text.h"

#include "engine/core/game_object.h"
#include "tests/engine/ui/ui_test_world.h"

#include <gtest/gtest.h>

#include <cctype>
#include <string>

namespace engine {
namespace {

struct FitCase {
  const char* what;
  const char* text;
  Rect box;
  int expectLines;
  bool expectShrunk;
  bool expectClipped;
};

const FitCase kFitCases[] = {
    {"fits as it is", "SHOP", {0, 0, 400, 60}, 1, false, false},
    {"wraps at its space in a tall box", "BUY WITH POINTS", {0, 0, 200, 120}, 2, false, false},
    {"shrinks a word a little too wide", "SHOP", {0, 0, 80, 60}, 1, true, false},
    {"shrinks rather than wrap into a short box", "BUY WITH POINTS", {0, 0, 240, 40}, 1, true, false},
    {"clips past the floor", "ACCESSIBILITY", {0, 0, 120, 40}, 1, true, true},
};

class TextFit : public ::testing::TestWithParam<FitCase> {};

TEST_P(TextFit, WrapsThenShrinksThenClipsWithOneWarning) {
  const FitCase& c = GetParam();
  uitest::UiWorld ui;
  GameObject* go = ui.world.create("Label");
  Text* text = go->addComponent<Text>();
  text->text = c.text;
  text->textKey = "shop.button";
  text->fontSize = 32;
  UiPlacement p{c.box, UiMatrix{}};
  const TextLayout& layout = text->layout(p);
  EXPECT_EQ(layout.lineCount, c.expectLines);
  EXPECT_EQ(text->shownFontSize() < 32, c.expectShrunk) << text->shownFontSize();
  EXPECT_GE(text->shownFontSize(), 22) << "never below 70 % of 32";
  EXPECT_EQ(text->clipped(), c.expectClipped);
  if (!c.expectClipped) EXPECT_TRUE(layoutFits(layout, c.box));
  EXPECT_EQ(ui.world.log().countContaining("Text 'Label' (key 'shop.button', language English)"),
            c.expectClipped ? 1 : 0);
  // Laid out again (a new frame, a moved box) it does not warn again.
  text->layout(UiPlacement{Rect{c.box.x + 1, c.box.y, c.box.width, c.box.height}, UiMatrix{}});
  EXPECT_LE(ui.world.log().countContaining("does not fit"), 1);
}

INSTANTIATE_TEST_SUITE_P(Boxes, TextFit, ::testing::ValuesIn(kFitCases), [](const auto& info) {
  std::string n;
  for (const char* s = info.param.what; *s; ++s)
    if (std::isalnum(static_cast<unsigned char>(*s))) n += *s;
  return n;
});

TEST(TextFit, LeavesLabelsThatAskForOverflowAlone) {
  uitest::UiWorld ui;
  Text* text = ui.world.create("Label")->addComponent<Text>();
  text->text = "ACCESSIBILITY";
  text->fontSize = 32;
  text->horizontalOverflow = HorizontalWrapMode::Overflow;
  text->layout(UiPlacement{Rect{0, 0, 100, 40}, UiMatrix{}});
  EXPECT_EQ(text->shownFontSize(), 32);
  EXPECT_FALSE(text->clipped());
}

}  // namespace
}  // namespace engine
