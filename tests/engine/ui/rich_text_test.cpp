/*
 * Checks how label markup is split into styled spans, what text remains visible and which colour
 * strings are accepted. The parser is given the label's base colour, which applies wherever no
 * colour tag is open, and the tests compare the spans' text, colour and weight. Nothing is drawn
 * and no font is needed.
 */
#include "engine/ui/rich_text.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

TEST(RichText, ColourTagsSplitTheTextIntoColouredSpans) {
  const Color white = Color::white();
  auto spans = parseRichText("Frame Rate: <color=#B7003D>60</color> FPS", white);
  ASSERT_EQ(spans.size(), 3u);
  EXPECT_EQ(spans[0].text, "Frame Rate: ");
  EXPECT_EQ(spans[0].color, white);
  EXPECT_EQ(spans[1].text, "60");
  // Two hex digits make a channel from 0 to 255, which is divided by 255: B7 is 183, or about
  // 0.718.
  EXPECT_NEAR(spans[1].color.r, 0xB7 / 255.0f, 1e-6f);
  EXPECT_NEAR(spans[1].color.g, 0.0f, 1e-6f);
  EXPECT_NEAR(spans[1].color.b, 0x3D / 255.0f, 1e-6f);
  EXPECT_EQ(spans[2].text, " FPS");
  EXPECT_EQ(spans[2].color, white);
}

TEST(RichText, NestedTagsRestoreTheOuterColourAndBoldIsPlainText) {
  auto spans = parseRichText("a<color=red>b<color=#00FF00>c</color>d<b>e</b></color>f", Color::white());
  std::string joined;
  for (const auto& s : spans) joined += s.text;
  EXPECT_EQ(joined, "abcdef");
  // A new span starts at each change of style, including the bold one that keeps the red, so the
  // six letters give six spans.
  ASSERT_EQ(spans.size(), 6u);
  EXPECT_EQ(spans[1].text, "b");
  EXPECT_EQ(spans[1].color, Color::red());
  EXPECT_EQ(spans[2].text, "c");
  EXPECT_EQ(spans[2].color, (Color{0, 1, 0, 1}));
  EXPECT_EQ(spans[3].text, "d");
  // Closing the inner tag returns to the enclosing red, not to the base white, so open colours
  // have to be kept as a stack.
  EXPECT_EQ(spans[3].color, Color::red());
  EXPECT_EQ(spans[4].text, "e");
  EXPECT_TRUE(spans[4].bold);
  EXPECT_EQ(spans[4].color, Color::red());
  EXPECT_EQ(spans[5].text, "f");
  EXPECT_FALSE(spans[5].bold);
  EXPECT_EQ(spans[5].color, Color::white());
}

TEST(RichText, MalformedMarkupStaysVisibleAndStrayClosingTagsVanish) {
  struct Case {
    const char* input;
    const char* shown;
  };
  // A tag disappears only if its name is known and its value can be read; otherwise it is shown
  // letter by letter. A closing tag with nothing open is dropped, and an unclosed one hides its
  // markup but keeps the text after it.
  const Case cases[] = {
      {"3 < 4 and 5 > 2", "3 < 4 and 5 > 2"},         {"<colour=red>x</colour>", "<colour=red>x</colour>"},
      {"<color=nothing>x", "<color=nothing>x"},       {"x</color>y", "xy"},
      {"<b>bold</b> and <i>it</i>", "bold and it"},   {"<size=40>big</size>", "big"},
      {"unclosed <color=#fff>tail", "unclosed tail"}, {"open <", "open <"},
  };
  for (const Case& c : cases) EXPECT_EQ(stripRichText(c.input), c.shown) << c.input;
}

TEST(RichText, ShortHexAndAlphaForms) {
  // In the short form each digit stands for a doubled pair, so f means FF, and alpha defaults to
  // opaque.
  EXPECT_EQ(parseRichColor("#f00"), Color::red());
  auto c = parseRichColor("#FF000080");
  ASSERT_TRUE(c);
  EXPECT_NEAR(c->a, 128 / 255.0f, 1e-6f);
  // A tag's alpha is multiplied by the label's, so a fading label fades its coloured words.
  auto spans = parseRichText("<color=#FF000080>x</color>", Color{1, 1, 1, 0.5f});
  ASSERT_EQ(spans.size(), 1u);
  // Hex 80 is 128, about 0.502 as a fraction; halved by the label's alpha it becomes about 0.251.
  EXPECT_NEAR(spans[0].color.a, 0.5f * 128 / 255.0f, 1e-6f);
  // Five digits match none of the accepted lengths, so the result is empty rather than a guess.
  EXPECT_FALSE(parseRichColor("#12345"));
}

}  // namespace
}  // namespace engine
