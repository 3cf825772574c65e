#include "engine/ui/text.h"

#include "engine/ui/font_library.h"

#include <algorithm>
#include <cmath>

namespace engine {

const std::vector<std::string>* EnumNames<TextAnchor>::names() {
  static const std::vector<std::string> n{"UpperLeft",  "UpperCenter",  "UpperRight",
                                          "MiddleLeft", "MiddleCenter", "MiddleRight",
                                          "LowerLeft",  "LowerCenter",  "LowerRight"};
  return &n;
}
const std::vector<std::string>* EnumNames<HorizontalWrapMode>::names() {
  static const std::vector<std::string> n{"Wrap", "Overflow"};
  return &n;
}
const std::vector<std::string>* EnumNames<VerticalWrapMode>::names() {
  static const std::vector<std::string> n{"Truncate", "Overflow"};
  return &n;
}

void Text::reflect(TypeBuilder<Text>& t) {
  t.field("text", &Text::text);
  t.field("font", &Text::font);
  t.field("fontSize", &Text::fontSize);
  t.field("alignment", &Text::alignment);
  t.field("horizontalOverflow", &Text::horizontalOverflow);
  t.field("verticalOverflow", &Text::verticalOverflow);
  t.field("lineSpacing", &Text::lineSpacing);
  t.field("richText", &Text::richText);
  t.field("bestFit", &Text::bestFit);
  t.field("minSize", &Text::minSize);
  t.field("maxSize", &Text::maxSize);
}

TextStyle Text::style() const {
  TextStyle s;
  s.font = font;
  s.fontSize = static_cast<float>(fontSize > 0 ? fontSize : 1);
  s.alignment = alignment;
  s.horizontalOverflow = horizontalOverflow;
  s.verticalOverflow = verticalOverflow;
  s.lineSpacing = lineSpacing;
  s.richText = richText;
  s.color = effectiveColor();
  return s;
}

const TextLayout& Text::layout(const UiPlacement& p) {
  TextStyle s = style();
  float scale = p.pixelsPerUnit();
  FontLibrary& fonts = FontLibrary::instance();
  TextStyle key = s;
  if (bestFit) key.fontSize = static_cast<float>(-(minSize * 10000 + maxSize));  // a distinct cache key
  if (text != cachedText_ || !(key == cachedStyle_) || !(p.rect == cachedRect_) ||
      std::fabs(scale - cachedScale_) > 1e-4f || cache_.atlasGeneration != fonts.atlasGeneration() ||
      cache_.atlasHeight != fonts.atlas().height()) {
    if (bestFit) {
      // Binary search on measured (not rasterised) layouts; the text fits when every line is
      // within the width and all lines within the height.
      int lo = std::max(1, minSize), hi = std::max(lo, maxSize), best = lo;
      TextStyle trial = s;
      trial.verticalOverflow = VerticalWrapMode::Overflow;
      while (lo <= hi) {
        int mid = (lo + hi) / 2;
        trial.fontSize = static_cast<float>(mid);
        thread_local TextLayout m;
        layoutText(text, trial, p.rect, scale, true, m);
        bool fits = m.lineHeight * static_cast<float>(m.lineCount) <= p.rect.height + 1e-3f &&
                    m.width <= p.rect.width + 1e-3f;
        if (fits) {
          best = mid;
          lo = mid + 1;
        } else {
          hi = mid - 1;
        }
      }
      s.fontSize = static_cast<float>(best);
    }
    shownSize_ = static_cast<int>(s.fontSize);
    layoutText(text, s, p.rect, scale, false, cache_);
    cachedText_ = text;
    cachedStyle_ = key;
    cachedRect_ = p.rect;
    cachedScale_ = scale;
  }
  return cache_;
}

void drawTextLayout(UiDrawList& list, const TextLayout& layout, const UiMatrix& m, float alpha) {
  list.setTexture(&FontLibrary::instance().atlas());
  // Unrotated text is snapped to whole screen pixels; the glyphs were rasterised at this
  // scale, so each texel lands on one pixel.
  bool snap = m.axisAligned() && m.a > 0.0f && m.d > 0.0f;
  for (const LaidOutGlyph& g : layout.glyphs) {
    if (g.quad.width <= 0.0f || g.quad.height <= 0.0f) continue;
    Color c = g.color;
    c.a *= alpha;
    if (snap) {
      Vector2 lo = m.apply(g.quad.min());
      Vector2 size{g.quad.width * m.a, g.quad.height * m.d};
      Rect px{std::round(lo.x), std::round(lo.y), std::round(size.x), std::round(size.y)};
      list.addRect(UiMatrix{}, px, c, g.uv0, g.uv1);
    } else {
      list.addRect(m, g.quad, c, g.uv0, g.uv1);
    }
  }
}

void Text::populate(UiDrawList& list, const UiPlacement& p) {
  if (text.empty() || effectiveColor().a <= 0.0f) return;
  drawTextLayout(list, layout(p), p.toScreen);
}

}  // namespace engine
