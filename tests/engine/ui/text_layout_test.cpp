/*
 * Checks how text becomes placed glyphs: which font each character uses, where lines break, how
 * alignment and overflow work, and how the canvas scale and markup affect the result. Tests call
 * layoutText with a style, a rect and a scale, then examine the returned glyphs, line count and
 * line height. The last one goes through the Text component instead, whose layout call picks a
 * font size before the tests read it back. Since y grows upwards, the first line lies near the
 * rect's yMax.
 */
#include "engine/ui/text_layout.h"

#include "engine/ui/font_library.h"
#include "engine/ui/text.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace engine {
namespace {

// Glyphs without width, which leave no ink, are skipped so they cannot push the edge out. A line
// with no ink returns -1e9 and passes a less-than check without proving anything.
float lineRight(const TextLayout& l, int line) {
  float right = -1e9f;
  for (const auto& g : l.glyphs)
    if (g.line == line && g.quad.width > 0) right = std::max(right, g.quad.xMax());
  return right;
}

TEST(TextLayout, JapaneseIsDrawnWithTheFallbackFontAndLatinWithDejaVu) {
  TextStyle style;
  style.fontSize = 32;
  TextLayout l = layoutText("Level 日本語のテキスト", style, {0, 0, 2000, 100}, 1.0f);
  FontLibrary& fonts = FontLibrary::instance();
  // One glyph per character, the space included: six for the Latin part and eight for the
  // Japanese.
  ASSERT_EQ(l.glyphs.size(), 14u);
  for (const LaidOutGlyph& g : l.glyphs) {
    SCOPED_TRACE(static_cast<uint32_t>(g.codepoint));
    // The font is chosen glyph by glyph, so one string can mix both faces while staying on a
    // single line.
    if (isCjk(g.codepoint)) {
      EXPECT_EQ(fonts.familyName(g.face), "Droid Sans Fallback");
      // Every CJK character has ink in the atlas: no "missing" boxes.
      EXPECT_GT(g.quad.width, 0.0f);
      EXPECT_GT(g.quad.height, 0.0f);
    } else {
      EXPECT_EQ(fonts.familyName(g.face), "DejaVu Sans");
    }
  }
  EXPECT_EQ(l.lineCount, 1);
}

TEST(TextLayout, CyrillicAndAccentsStayInDejaVu) {
  TextStyle style;
  TextLayout l = layoutText("Русский Français", style, {0, 0, 1000, 100}, 1.0f);
  for (const LaidOutGlyph& g : l.glyphs) EXPECT_EQ(FontLibrary::instance().familyName(g.face), "DejaVu Sans");
}

TEST(TextLayout, WrapsAtSpacesAndBetweenCjkCharactersWithinTheWidth) {
  TextStyle style;
  style.fontSize = 20;
  // The rect is only 20 high, so with truncation the later lines would be dropped and there would
  // be no wrapping to examine.
  style.verticalOverflow = VerticalWrapMode::Overflow;
  const Rect narrow{0, 0, 120, 20};
  TextLayout latin = layoutText("rescue four hostages before time runs out", style, narrow, 1.0f);
  EXPECT_GT(latin.lineCount, 2);
  for (int line = 0; line < latin.lineCount; ++line)
    EXPECT_LE(lineRight(latin, line), narrow.xMax() + 0.5f) << line;
  // Words are never split: the lines' words are the sentence's words.
  std::vector<std::string> words;
  std::string current;
  int line = 0;
  for (const LaidOutGlyph& g : latin.glyphs) {
    // A space or a change of line ends the current word. If wrapping had cut a word in two, its
    // halves would become separate entries and the comparison would fail. Empty words are skipped
    // because a space and a line change can follow each other.
    if (g.line != line || g.codepoint == U' ') {
      if (!current.empty()) words.push_back(current);
      current.clear();
      line = g.line;
    }
    if (g.codepoint != U' ') current += static_cast<char>(g.codepoint);
  }
  if (!current.empty()) words.push_back(current);
  EXPECT_EQ(words, (std::vector<std::string>{"rescue", "four", "hostages", "before", "time", "runs", "out"}));

  // This sentence has no spaces, so it can wrap only between characters.
  TextLayout cjk = layoutText("人質を四人救出してください", style, narrow, 1.0f);
  EXPECT_GT(cjk.lineCount, 1);
  for (int line = 0; line < cjk.lineCount; ++line)
    EXPECT_LE(lineRight(cjk, line), narrow.xMax() + 0.5f) << line;

  style.horizontalOverflow = HorizontalWrapMode::Overflow;
  EXPECT_EQ(layoutText("rescue four hostages before time runs out", style, narrow, 1.0f).lineCount, 1);
  // Horizontal overflow turns off wrapping at the width, but written line breaks still count.
  EXPECT_EQ(layoutText("one\ntwo\nthree", style, narrow, 1.0f).lineCount, 3);
}

TEST(TextLayout, AlignmentPlacesTheTextInsideTheRect) {
  TextStyle style;
  style.fontSize = 24;
  const Rect r{100, 100, 600, 200};
  style.alignment = TextAnchor::UpperLeft;
  TextLayout left = layoutText("Hostages", style, r, 1.0f);
  style.alignment = TextAnchor::MiddleRight;
  TextLayout right = layoutText("Hostages", style, r, 1.0f);
  style.alignment = TextAnchor::LowerCenter;
  TextLayout low = layoutText("Hostages", style, r, 1.0f);

  // Measures the ink only, leaving out glyphs with no width, so the checks below compare what can
  // be seen with the rect.
  auto bounds = [](const TextLayout& l) {
    Vector2 lo{1e9f, 1e9f}, hi{-1e9f, -1e9f};
    for (const auto& g : l.glyphs) {
      if (g.quad.width <= 0) continue;
      lo = {std::min(lo.x, g.quad.xMin()), std::min(lo.y, g.quad.yMin())};
      hi = {std::max(hi.x, g.quad.xMax()), std::max(hi.y, g.quad.yMax())};
    }
    return Rect::fromMinMax(lo, hi);
  };
  Rect a = bounds(left), b = bounds(right), c = bounds(low);
  EXPECT_NEAR(a.xMin(), r.xMin(), 4.0f);
  // The ink need not touch the top, because the line has room above its letters; it may start up
  // to 30 units lower but rise at most half a unit above the rect.
  EXPECT_GT(a.yMax(), r.yMax() - 30.0f);
  EXPECT_LE(a.yMax(), r.yMax() + 0.5f);
  EXPECT_NEAR(b.xMax(), r.xMax(), 4.0f);
  // The tolerance is wider here because the middle of the ink need not be the middle of the line
  // box.
  EXPECT_NEAR(b.center().y, r.center().y, 8.0f);
  EXPECT_NEAR(c.center().x, r.center().x, 2.0f);
  EXPECT_LT(c.yMin(), r.yMin() + 12.0f);
  EXPECT_GE(c.yMin(), r.yMin() - 0.5f);
}

TEST(TextLayout, TruncationKeepsTheLinesThatFitButAlwaysTheFirst) {
  TextStyle style;
  style.fontSize = 20;
  // The line height depends on the font, so it is measured first and the test heights are given as
  // multiples of it.
  TextLayout probe = layoutText("x", style, {0, 0, 100, 100}, 1.0f);
  float lh = probe.lineHeight;
  // Room for two and a half lines keeps two, since a partly fitting line is dropped. With half a
  // line of room the first is still kept, so a label that is too small does not go blank.
  EXPECT_EQ(layoutText("a\nb\nc\nd", style, {0, 0, 100, lh * 2.5f}, 1.0f).lineCount, 2);
  EXPECT_EQ(layoutText("a\nb\nc\nd", style, {0, 0, 100, lh * 0.5f}, 1.0f).lineCount, 1);
  style.verticalOverflow = VerticalWrapMode::Overflow;
  EXPECT_EQ(layoutText("a\nb\nc\nd", style, {0, 0, 100, lh * 0.5f}, 1.0f).lineCount, 4);
}

TEST(TextLayout, GlyphsAreRasterisedAtTheCanvasScale) {
  TextStyle style;
  style.fontSize = 20;
  TextLayout small = layoutText("H", style, {0, 0, 100, 100}, 1.0f);
  TextLayout big = layoutText("H", style, {0, 0, 100, 100}, 2.0f);
  EXPECT_EQ(small.pixelSize, 20);
  // Size 20 at scale 2 is rasterised at 40 pixels, which keeps it sharp on screen, while the quads
  // stay in canvas units.
  EXPECT_EQ(big.pixelSize, 40);
  // The same size in canvas units either way.
  EXPECT_NEAR(small.glyphs[0].quad.height, big.glyphs[0].quad.height, 1.0f);
}

TEST(TextLayout, MalformedUtf8BecomesReplacementCharacters) {
  // The literal is split because a hex escape takes in every hex digit after it, and the letter b
  // would be read as part of the first one.
  std::u32string cps = decodeUtf8(
      "a\xff"
      "b\xe6\x97");
  // The byte ff cannot begin a character and gives one replacement, after which decoding resumes
  // at b. The unfinished three-byte sequence at the end gives one for each of its two bytes.
  EXPECT_EQ(cps, (std::u32string{U'a', 0xfffd, U'b', 0xfffd, 0xfffd}));
  EXPECT_EQ(decodeUtf8("日本"), (std::u32string{0x65e5, 0x672c}));
}

TEST(Text, RichColourReachesTheGlyphs) {
  TextStyle style;
  TextLayout l = layoutText("Frame Rate: <color=#B7003D>60</color> FPS", style, {0, 0, 1000, 50}, 1.0f);
  // Tags produce no glyphs, so indices count visible characters only: "Frame Rate: " takes 0 to 11
  // and the 6 is at 12.
  ASSERT_EQ(l.glyphs.size(), std::string("Frame Rate: 60 FPS").size());
  EXPECT_EQ(l.glyphs[12].codepoint, U'6');
  EXPECT_NEAR(l.glyphs[12].color.r, 0xB7 / 255.0f, 1e-6f);
  EXPECT_EQ(l.glyphs[0].color, Color::white());
  style.richText = false;
  // With markup off the tags are ordinary text: 11 characters to open, one x and 8 to close make
  // 20.
  EXPECT_EQ(layoutText("<color=red>x</color>", style, {0, 0, 1000, 50}, 1.0f).glyphs.size(), 20u);
}

TEST(Text, BestFitPicksTheLargestSizeThatFitsTheBox) {
  Text label;
  label.bestFit = true;
  label.minSize = 10;
  label.maxSize = 60;
  UiPlacement p;
  p.rect = {0, 0, 400, 80};
  label.text = "OK";
  label.layout(p);
  // The short text would fit at a larger size still, so the maximum is what stops it.
  EXPECT_EQ(label.shownFontSize(), 60);

  label.text = "Не хватает заложников: спасите ещё двоих, прежде чем выйти";
  const TextLayout& l = label.layout(p);
  // The size is read after layout because that call is what chooses it for the new text.
  int chosen = label.shownFontSize();
  EXPECT_LT(chosen, 40);
  EXPECT_GE(chosen, 10);
  EXPECT_LE(l.lineHeight * static_cast<float>(l.lineCount), p.rect.height + 1e-3f);
  EXPECT_LE(l.width, p.rect.width + 1e-3f);
  // One size larger would not have fitted.
  TextStyle bigger = label.style();
  bigger.fontSize = static_cast<float>(chosen + 1);
  // The rejected size must be laid out with overflow on; truncation would drop the extra lines and
  // make the text seem to fit.
  bigger.verticalOverflow = VerticalWrapMode::Overflow;
  TextLayout over = layoutText(label.text, bigger, p.rect, 1.0f, true);
  // Exceeding either dimension is enough to reject a size, since wrapping can turn excess width
  // into excess height.
  EXPECT_TRUE(over.lineHeight * static_cast<float>(over.lineCount) > p.rect.height ||
              over.width > p.rect.width);
}

}  // namespace
}  // namespace engine
