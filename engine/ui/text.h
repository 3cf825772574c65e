// Text: a label on a canvas — UTF-8 text in a font (DejaVu Sans unless `font` names another
// family; CJK falls back to Droid Sans Fallback), a size in canvas units, a colour, alignment,
// wrapping and rich-text colour tags ("Frame Rate: <color=#B7003D>60</color> FPS"). Game code
// sets `text` and the label redraws; the layout is cached until the text, the style, the
// rectangle or the scale changes. With bestFit the size is the largest from minSize to maxSize
// at which the whole text fits the rectangle (one message box for every language). Labels do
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

  static constexpr const char* kTypeName = "Text";
  static void reflect(TypeBuilder<Text>& t);
  void setText(std::string value) { text = std::move(value); }

  TextStyle style() const;
  // The layout for placement `p` (cached).
  const TextLayout& layout(const UiPlacement& p);
  // The size the last layout used (fontSize, or the best-fit choice).
  int shownFontSize() const { return shownSize_; }
  void populate(UiDrawList& list, const UiPlacement& p) override;

 private:
  TextLayout cache_;
  std::string cachedText_;
  TextStyle cachedStyle_;
  Rect cachedRect_;
  float cachedScale_ = -1.0f;
  int shownSize_ = 0;
};

// Draws a laid-out text with `m` (used by Text and by controls that draw their own labels).
void drawTextLayout(UiDrawList& list, const TextLayout& layout, const UiMatrix& m, float alpha = 1.0f);

}  // namespace engine
