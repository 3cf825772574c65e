/*
 * Lays out a label's text for its rectangle, chooses a font size where asked to, and emits the
 * glyphs as textured quads. populate calls layout, which reuses the cached glyphs until the text,
 * style, rectangle, scale, fit setting or font atlas changes, and drawTextLayout then writes them
 * to the draw list. The size comes from one of two searches: bestFit looks between minSize and
 * maxSize, while fitToBox shrinks from fontSize through fitSize and reports text that still does
 * not fit.
 */
#include "engine/ui/text.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/i18n/localization.h"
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
  t.field("fitToBox", &Text::fitToBox);
}

TextStyle Text::style() const {
  TextStyle s;
  s.font = font;
  // Sizes below 1 are raised to 1, which also leaves negative sizes free for the cache key in
  // layout.
  s.fontSize = static_cast<float>(fontSize > 0 ? fontSize : 1);
  s.alignment = alignment;
  s.horizontalOverflow = horizontalOverflow;
  s.verticalOverflow = verticalOverflow;
  s.lineSpacing = lineSpacing;
  s.richText = richText;
  s.color = effectiveColor();
  return s;
}

// A size that had to break a word counts as too large, even if the pieces fit. The slack absorbs
// float rounding when the text fills the box exactly.
bool layoutFits(const TextLayout& m, const Rect& rect) {
  constexpr float kSlack = 1e-3f;
  return !m.brokeWord && m.droppedLines == 0 && m.width <= rect.width + kSlack &&
         m.lineHeight * static_cast<float>(m.lineCount) <= rect.height + kSlack;
}

int Text::fitSize(const TextStyle& s, const Rect& rect, float scale) {
  // Wrapping is the layout's own: a text that fits on more lines at its size keeps the size.
  TextStyle trial = s;
  // Lets lines run past the bottom, so the full height is measured instead of a cut one.
  trial.verticalOverflow = VerticalWrapMode::Overflow;
  thread_local TextLayout m;
  auto fitsAt = [&](int size) {
    trial.fontSize = static_cast<float>(size);
    layoutText(text, trial, rect, scale, true, m);
    return layoutFits(m, rect);
  };
  const int size = static_cast<int>(s.fontSize);
  if (fitsAt(size)) return size;
  // The largest size from the floor up that fits (fitting is monotonic enough in the size for
  // a binary search: a smaller font never needs more room).
  const int floor = std::max(1, static_cast<int>(std::lround(static_cast<float>(size) * kFitFloor)));
  // `best` 0 means no size fitted, as real sizes start at 1. With floor 10 and size 20 the range
  // is 10 to 19; if 15 is the largest that fits, the tries are 14, 17, 15 and 16.
  int lo = floor, hi = size - 1, best = 0;
  while (lo <= hi) {
    int mid = (lo + hi) / 2;
    if (fitsAt(mid)) {
      best = mid;
      lo = mid + 1;
    } else {
      hi = mid - 1;
    }
  }
  if (best > 0) return best;
  warnClipped(rect, floor, size);
  return floor;
}

// Logs once for a text and language in a row, since layout may run again for the same text at each
// resize. The last pair alone is remembered, so a different clipped text warns anew. The separator
// keeps text and language code apart in the joined string.
void Text::warnClipped(const Rect& rect, int floor, int size) {
  clipped_ = true;
  const Language& language = Localization::currentLanguage();
  std::string what = text + '\x1f' + std::string(language.code);
  if (what != warnedFor_) {
    warnedFor_ = std::move(what);
    Log::warning(
        "Text '{}' (key '{}', language {}) does not fit its {}x{} box even at size {} (of {}); it is "
        "clipped: widen the box or shorten the text",
        hierarchyName(), textKey.empty() ? "none" : textKey, language.englishName, std::lround(rect.width),
        std::lround(rect.height), floor, size);
  }
}

std::string Text::hierarchyName() const {
  // "Shop/Label" says which of the many "Label"s it is.
  std::string name = gameObject().name();
  const Transform* parent = gameObject().transform().parent();
  // Stops after two ancestors to keep the name short.
  for (int depth = 0; parent && depth < 2; ++depth, parent = parent->parent())
    name = parent->gameObject().name() + "/" + name;
  return name;
}

// Returns a reference to the member cache, so the next call that lays out again overwrites what
// the caller holds.
const TextLayout& Text::layout(const UiPlacement& p) {
  TextStyle s = style();
  float scale = p.pixelsPerUnit();
  FontLibrary& fonts = FontLibrary::instance();
  TextStyle key = s;
  // With bestFit the real size is not known until the search ends, so its limits stand in for it:
  // 10 and 40 give -100040. Changing fontSize alone then causes no new layout.
  if (bestFit) key.fontSize = static_cast<float>(-(minSize * 10000 + maxSize));  // a distinct cache key
  // The cached glyphs hold texture coordinates into the atlas, so they go stale when the atlas
  // changes, even if the label did not.
  if (text != cachedText_ || !(key == cachedStyle_) || !(p.rect == cachedRect_) ||
      std::fabs(scale - cachedScale_) > 1e-4f || cache_.atlasGeneration != fonts.atlasGeneration() ||
      cache_.atlasHeight != fonts.atlas().height() || fitToBox != cachedFit_) {
    // Cleared before fitting, because warnClipped sets it again if the text still does not fit.
    clipped_ = false;
    if (bestFit) {
      // Binary search on measured (not rasterised) layouts; the text fits when every line is
      // within the width and all lines within the height.
      int lo = std::max(1, minSize), hi = std::max(lo, maxSize), best = lo;
      TextStyle trial = s;
      trial.verticalOverflow = VerticalWrapMode::Overflow;
      // `best` starts at the lower limit, so text that fits at no size is shown at the smallest
      // one.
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
    } else if (fitToBox && !text.empty() && s.horizontalOverflow == HorizontalWrapMode::Wrap &&
               s.verticalOverflow == VerticalWrapMode::Truncate && p.rect.width > 0.0f &&
               p.rect.height > 0.0f) {
      // Shrinking applies to text that wraps and truncates; the overflow modes may leave the box
      // and keep their size.
      s.fontSize = static_cast<float>(fitSize(s, p.rect, scale));
    }
    shownSize_ = static_cast<int>(s.fontSize);
    layoutText(text, s, p.rect, scale, false, cache_);
    cachedText_ = text;
    // Stores the key, not `s`: `s` may now hold the fitted size, which would not match the next
    // call's key and would force a layout every time.
    cachedStyle_ = key;
    cachedRect_ = p.rect;
    cachedScale_ = scale;
    cachedFit_ = fitToBox;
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
      // Position and size are rounded separately, so a glyph's width does not vary with where it
      // stands. At scale 1.5 a quad 7 wide is 10.5 pixels and becomes 11.
      Vector2 lo = m.apply(g.quad.min());
      Vector2 size{g.quad.width * m.a, g.quad.height * m.d};
      Rect px{std::round(lo.x), std::round(lo.y), std::round(size.x), std::round(size.y)};
      // The rectangle is already in screen pixels, hence the identity matrix.
      list.addRect(UiMatrix{}, px, c, g.uv0, g.uv1);
    } else {
      list.addRect(m, g.quad, c, g.uv0, g.uv1);
    }
  }
}

void Text::populate(UiDrawList& list, const UiPlacement& p) {
  // Leaves before layout, so empty or fully transparent text costs no fitting or glyph work.
  if (text.empty() || effectiveColor().a <= 0.0f) return;
  drawTextLayout(list, layout(p), p.toScreen);
}

}  // namespace engine
