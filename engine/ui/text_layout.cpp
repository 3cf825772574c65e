#include "engine/ui/text_layout.h"

#include "engine/ui/font_library.h"
#include "engine/ui/rich_text.h"

#include <algorithm>
#include <cmath>

namespace engine {

std::u32string decodeUtf8(std::string_view s) {
  std::u32string out;
  decodeUtf8(s, out);
  return out;
}

void decodeUtf8(std::string_view s, std::u32string& out) {
  out.clear();
  out.reserve(s.size());
  size_t i = 0;
  while (i < s.size()) {
    auto b = static_cast<unsigned char>(s[i]);
    int len = b < 0x80 ? 1 : (b >> 5) == 0x6 ? 2 : (b >> 4) == 0xe ? 3 : (b >> 3) == 0x1e ? 4 : 0;
    if (len == 0 || i + static_cast<size_t>(len) > s.size()) {
      out.push_back(0xfffd);
      ++i;
      continue;
    }
    char32_t cp = len == 1 ? b : len == 2 ? (b & 0x1f) : len == 3 ? (b & 0x0f) : (b & 0x07);
    bool ok = true;
    for (int k = 1; k < len; ++k) {
      auto c = static_cast<unsigned char>(s[i + static_cast<size_t>(k)]);
      if ((c & 0xc0) != 0x80) {
        ok = false;
        break;
      }
      cp = (cp << 6) | (c & 0x3f);
    }
    if (!ok) {
      out.push_back(0xfffd);
      ++i;
      continue;
    }
    out.push_back(cp);
    i += static_cast<size_t>(len);
  }
}

bool isCjk(char32_t c) {
  return (c >= 0x2e80 && c <= 0x9fff) ||  // radicals, kana, CJK symbols, unified ideographs
         (c >= 0xac00 && c <= 0xd7af) ||  // Hangul syllables
         (c >= 0xf900 && c <= 0xfaff) ||  // compatibility ideographs
         (c >= 0xff00 && c <= 0xffef) ||  // full-width forms
         (c >= 0x20000 && c <= 0x2fa1f);
}

namespace {
struct Item {
  char32_t cp;
  int face;
  GlyphInfo glyph;  // a copy: the cache may be cleared while the text is laid out
  Color color;
  float advance;  // local units
};

bool isSpace(char32_t c) { return c == ' ' || c == '\t' || c == 0x3000; }

struct Line {
  size_t begin, end;  // items [begin, end)
};

// Lays out into `out`, keeping its glyph memory; the working lists are kept between calls, so
// a label whose text changes (a timer) is laid out again without allocating.
void layoutOnce(std::string_view text, const TextStyle& style, const Rect& rect, float ppu, bool measureOnly,
                TextLayout& out) {
  FontLibrary& fonts = FontLibrary::instance();
  std::vector<LaidOutGlyph> glyphs = std::move(out.glyphs);
  glyphs.clear();
  out = TextLayout{};
  out.glyphs = std::move(glyphs);
  out.atlasGeneration = fonts.atlasGeneration();
  ppu = ppu > 1e-4f ? ppu : 1.0f;
  int pixelSize = std::clamp(static_cast<int>(std::lround(style.fontSize * ppu)), 1, 1024);
  out.pixelSize = pixelSize;
  float unitsPerPixel = static_cast<float>(style.fontSize) / static_cast<float>(pixelSize);
  // Layout happens in pixels of the rasterised size and is scaled back, so advances match
  // the bitmaps exactly.
  int primary = fonts.face(style.font);
  if (!measureOnly) {
    // Counters tick through the digits (ammunition, timers, scores): the digits of a size are
    // rasterised with its first label, not one by one as new numbers appear mid-game.
    for (char32_t digit = U'0'; digit <= U'9'; ++digit)
      fonts.glyph(fonts.faceFor(primary, digit), digit, pixelSize);
    out.atlasGeneration = fonts.atlasGeneration();
  }
  FaceMetrics metrics = fonts.metrics(primary, pixelSize);
  float lineHeight = metrics.lineHeight * unitsPerPixel * style.lineSpacing;
  out.lineHeight = lineHeight;

  thread_local std::vector<Item> items;
  thread_local std::vector<Line> lines;
  thread_local std::u32string codepoints;
  items.clear();
  lines.clear();
  auto addRun = [&](std::string_view run, const Color& color) {
    decodeUtf8(run, codepoints);
    for (char32_t cp : codepoints) {
      if (cp == '\r') continue;
      if (cp == '\n') {
        items.push_back({cp, primary, GlyphInfo{}, color, 0.0f});
        continue;
      }
      char32_t drawn = cp == '\t' ? U' ' : cp;
      int face = fonts.faceFor(primary, drawn);
      GlyphInfo g;
      if (measureOnly)
        g.advance = fonts.advance(face, drawn, pixelSize);
      else
        g = fonts.glyph(face, drawn, pixelSize);
      float adv = g.advance * unitsPerPixel * (cp == '\t' ? 4.0f : 1.0f);
      items.push_back({cp, face, g, color, adv});
    }
  };
  // Text without a tag is one span in the base colour: no need to parse it.
  if (style.richText && text.find('<') != std::string_view::npos) {
    for (const RichTextSpan& span : parseRichText(text, style.color)) addRun(span.text, span.color);
  } else {
    addRun(text, style.color);
  }

  // Line breaking: remember the last place a line may end (a space, or next to a CJK
  // character) and go back to it when the next character would overflow.
  const bool wrap = style.horizontalOverflow == HorizontalWrapMode::Wrap && rect.width > 0.0f;
  size_t start = 0;
  float pen = 0.0f;
  size_t breakEnd = 0, breakNext = 0;
  bool haveBreak = false;
  for (size_t i = 0; i < items.size(); ++i) {
    const Item& it = items[i];
    if (it.cp == '\n') {
      lines.push_back({start, i});
      start = i + 1;
      pen = 0.0f;
      haveBreak = false;
      continue;
    }
    bool cjk = isCjk(it.cp);
    if (i > start && (cjk || isCjk(items[i - 1].cp)) && !isSpace(it.cp)) {
      breakEnd = breakNext = i;
      haveBreak = true;
    }
    if (wrap && !isSpace(it.cp) && i > start && pen + it.advance > rect.width + 1e-3f) {
      if (!haveBreak) out.brokeWord = true;
      size_t end = haveBreak ? breakEnd : i;
      size_t next = haveBreak ? breakNext : i;
      lines.push_back({start, end});
      start = next;
      while (start < i && isSpace(items[start].cp)) ++start;
      pen = 0.0f;
      for (size_t k = start; k < i; ++k) pen += items[k].advance;
      haveBreak = false;
    }
    if (isSpace(it.cp)) {
      breakEnd = i;
      breakNext = i + 1;
      haveBreak = true;
    }
    pen += it.advance;
  }
  lines.push_back({start, items.size()});

  if (style.verticalOverflow == VerticalWrapMode::Truncate && lineHeight > 0.0f) {
    size_t fit = static_cast<size_t>(std::floor((rect.height + 1e-3f) / lineHeight));
    // The first line always shows: a label a little too small still says something.
    fit = std::max<size_t>(fit, 1);
    if (lines.size() > fit) {
      out.droppedLines = static_cast<int>(lines.size() - fit);
      lines.resize(fit);
    }
  }
  out.lineCount = static_cast<int>(lines.size());

  int h = static_cast<int>(style.alignment) % 3;  // 0 left, 1 centre, 2 right
  int v = static_cast<int>(style.alignment) / 3;  // 0 upper, 1 middle, 2 lower
  float blockHeight = lineHeight * static_cast<float>(lines.size());
  float top = v == 0   ? rect.yMax()
              : v == 1 ? rect.center().y + blockHeight * 0.5f
                       : rect.yMin() + blockHeight;
  // Centre the font's ascender-to-descender box in each line's share of the spacing.
  float ascender = metrics.ascender * unitsPerPixel;
  float lead = (lineHeight - metrics.lineHeight * unitsPerPixel) * 0.5f;

  GlyphAtlas& atlas = fonts.atlas();
  out.atlasHeight = atlas.height();
  float aw = static_cast<float>(atlas.width()), ah = static_cast<float>(atlas.height());
  for (size_t li = 0; li < lines.size(); ++li) {
    const Line& line = lines[li];
    size_t visibleEnd = line.end;
    while (visibleEnd > line.begin && isSpace(items[visibleEnd - 1].cp)) --visibleEnd;
    float width = 0.0f;
    for (size_t k = line.begin; k < visibleEnd; ++k) width += items[k].advance;
    out.width = std::max(out.width, width);
    float x = h == 0 ? rect.xMin() : h == 1 ? rect.center().x - width * 0.5f : rect.xMax() - width;
    // Whole pixels keep glyph edges crisp.
    x = std::round(x / unitsPerPixel) * unitsPerPixel;
    float baseline =
        std::round((top - lead - ascender - lineHeight * static_cast<float>(li)) / unitsPerPixel) *
        unitsPerPixel;
    for (size_t k = line.begin; k < line.end; ++k) {
      const Item& it = items[k];
      LaidOutGlyph g;
      g.codepoint = it.cp;
      g.face = it.face;
      g.color = it.color;
      g.line = static_cast<int>(li);
      if (it.glyph.width > 0 && it.glyph.height > 0) {
        const GlyphInfo& gi = it.glyph;
        g.quad = {x + static_cast<float>(gi.left) * unitsPerPixel,
                  baseline + static_cast<float>(gi.top - gi.height) * unitsPerPixel,
                  static_cast<float>(gi.width) * unitsPerPixel,
                  static_cast<float>(gi.height) * unitsPerPixel};
        g.uv0 = {static_cast<float>(gi.atlasX) / aw, static_cast<float>(gi.atlasY) / ah};
        g.uv1 = {static_cast<float>(gi.atlasX + gi.width) / aw,
                 static_cast<float>(gi.atlasY + gi.height) / ah};
      } else {
        g.quad = {x, baseline, 0.0f, 0.0f};
      }
      out.glyphs.push_back(g);
      x += it.advance;
    }
  }
}
}  // namespace

TextLayout layoutText(std::string_view text, const TextStyle& style, const Rect& rect, float pixelsPerUnit,
                      bool measureOnly) {
  TextLayout out;
  layoutText(text, style, rect, pixelsPerUnit, measureOnly, out);
  return out;
}

void layoutText(std::string_view text, const TextStyle& style, const Rect& rect, float pixelsPerUnit,
                bool measureOnly, TextLayout& out) {
  layoutOnce(text, style, rect, pixelsPerUnit, measureOnly, out);
  // A full atlas restarts while glyphs are added; the glyphs placed before that point are
  // gone, so lay out once more into the fresh atlas.
  if (out.atlasGeneration != FontLibrary::instance().atlasGeneration())
    layoutOnce(text, style, rect, pixelsPerUnit, measureOnly, out);
}

}  // namespace engine
