// Text layout: turns a label's text (UTF-8, optionally with rich-text colour tags) into
// positioned glyph quads inside a rectangle — line breaks at "\n", word wrapping at spaces
// and between Chinese/Japanese/Korean characters, nine-way alignment, line spacing and
// vertical truncation. Characters the chosen font lacks come from the fallback fonts
// (FontLibrary). Quads are in the rectangle's local units; glyphs are rasterised at
// fontSize × pixelsPerUnit pixels so they are sharp at the canvas scale. Text and Dropdown call
// it; tests call it directly. No shaping: our languages need none.
#pragma once

#include "engine/math/color.h"
#include "engine/ui/ui_geometry.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class TextAnchor {
  UpperLeft,
  UpperCenter,
  UpperRight,
  MiddleLeft,
  MiddleCenter,
  MiddleRight,
  LowerLeft,
  LowerCenter,
  LowerRight,
};
enum class HorizontalWrapMode { Wrap, Overflow };
enum class VerticalWrapMode { Truncate, Overflow };

struct TextStyle {
  std::string font;        // family name; empty: DejaVu Sans
  float fontSize = 14.0f;  // canvas units
  TextAnchor alignment = TextAnchor::UpperLeft;
  HorizontalWrapMode horizontalOverflow = HorizontalWrapMode::Wrap;
  VerticalWrapMode verticalOverflow = VerticalWrapMode::Truncate;
  float lineSpacing = 1.0f;
  bool richText = true;
  Color color = Color::white();
  bool operator==(const TextStyle&) const = default;
};

struct LaidOutGlyph {
  char32_t codepoint = 0;
  int face = -1;  // FontLibrary face that drew it
  Rect quad;      // local units; empty for spaces
  Vector2 uv0, uv1;
  Color color;
  int line = 0;
};

struct TextLayout {
  std::vector<LaidOutGlyph> glyphs;  // every character shown (spaces too, except where a line broke)
  int lineCount = 0;
  float lineHeight = 0.0f;  // local units
  float width = 0.0f;       // widest line, local units
  int pixelSize = 0;        // the size glyphs were rasterised at
  // Signs that the text did not fit: a word split because it is wider than the rectangle (not a
  // break between CJK characters), and lines dropped by vertical truncation.
  bool brokeWord = false;
  int droppedLines = 0;
  uint64_t atlasGeneration = 0;
  int atlasHeight = 0;
};

// UTF-8 to code points; a malformed byte becomes U+FFFD.
std::u32string decodeUtf8(std::string_view text);
void decodeUtf8(std::string_view text, std::u32string& out);  // into `out`, its memory reused
bool isCjk(char32_t c);

// `measureOnly` computes lines and sizes without rasterising glyphs (quads are empty); it is
// how best-fit labels try sizes without filling the atlas.
TextLayout layoutText(std::string_view text, const TextStyle& style, const Rect& rect, float pixelsPerUnit,
                      bool measureOnly = false);
// The same into `out`, reusing its glyph memory (a label laid out again when its text changes).
void layoutText(std::string_view text, const TextStyle& style, const Rect& rect, float pixelsPerUnit,
                bool measureOnly, TextLayout& out);

}  // namespace engine
