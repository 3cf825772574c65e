// Text: a label on a canvas — UTF-8 text in a font (DejaVu Sans unless `font` names another
// family; CJK falls back to Droid Sans Fallback), a size in canvas units, a colour, alignment,
// wrapping and rich-text colour tags ("Frame Rate: <color=#B7003D>60</color> FPS"). Game code
// sets `text` and the label redraws; the layout is cached until the text, the style, the
// rectangle or the scale changes. With bestFit the size is the largest from minSize to maxSize
// at which the whole text fits the rectangle (one message box for every language). Without it
// (fitToBox, the default) a text wider than its box wraps at its spaces if the box has room for
// the lines, else shrinks down to kFitFloor of its size, and only then clips, with one warning
// naming the object, the text key and the language — so a long German word or a 150 % text
// size never cuts "SHOP" to "SHO" unnoticed. Labels do
// not catch pointers by default (raycastTarget false), so a HUD message over the view never
// swallows a shot.
#pragma once

#include "engine/ui/graphic.h"
#include "engine/ui/text_layout.h"

#include <string>
#include <vector>

namespace engine {

template <>
struct EnumNames<TextAnchor> {
  static const std::vector<std::string>* names();
};
template <>
struct EnumNames<HorizontalWrapMode> {
  static const std::vector<std::string>* names();
};
template <>
struct EnumNames<VerticalWrapMode> {
  static const std::vector<std::string>* names();
};

class Text : public Graphic {
 public:
  Text() { raycastTarget = false; }

  std::string text;
  std::string font;  // family name; empty: DejaVu Sans
  int fontSize = 14;
  TextAnchor alignment = TextAnchor::UpperLeft;
  HorizontalWrapMode horizontalOverflow = HorizontalWrapMode::Wrap;
  VerticalWrapMode verticalOverflow = VerticalWrapMode::Truncate;
  float lineSpacing = 1.0f;
  bool richText = true;
  bool bestFit = false;
  int minSize = 10;
  int maxSize = 40;
  bool fitToBox = true;
  // The localization key the text came from (set by whoever fills it in), for the warning.
  std::string textKey;

  // The smallest share of fontSize a label shrinks to before it clips.
  static constexpr float kFitFloor = 0.7f;

  static constexpr const char* kTypeName = "Text";
  static void reflect(TypeBuilder<Text>& t);
  void setText(std::string value) { text = std::move(value); }

  TextStyle style() const;
  // The layout for placement `p` (cached).
  const TextLayout& layout(const UiPlacement& p);
  // The size the last layout used (fontSize, or the best-fit choice).
  int shownFontSize() const { return shownSize_; }
  // Whether the last layout had to clip (the text did not fit even at the floor size).
  bool clipped() const { return clipped_; }
  void populate(UiDrawList& list, const UiPlacement& p) override;

 private:
  // The size a fitToBox label is drawn at in `rect` (its own size when the text fits).
  int fitSize(const TextStyle& s, const Rect& rect, float scale);
  void warnClipped(const Rect& rect, int floor, int size);
  std::string hierarchyName() const;

  TextLayout cache_;
  std::string cachedText_;
  TextStyle cachedStyle_;
  Rect cachedRect_;
  float cachedScale_ = -1.0f;
  bool cachedFit_ = false;
  int shownSize_ = 0;
  bool clipped_ = false;
  std::string warnedFor_;  // text and language last warned about, so a clip is reported once
};

// Whether `layout` (measured with vertical overflow) shows all of its text inside `rect`.
bool layoutFits(const TextLayout& layout, const Rect& rect);

// Draws a laid-out text with `m` (used by Text and by controls that draw their own labels).
void drawTextLayout(UiDrawList& list, const TextLayout& layout, const UiMatrix& m, float alpha = 1.0f);

}  // namespace engine
