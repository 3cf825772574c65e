// Rich text: the markup labels accept — `<color=#RRGGBB>…</color>` (also #RRGGBBAA, #RGB and
// names such as "red"), with `<b>`, `<i>` and `<size=…>` accepted and drawn as plain text. The
// parser turns a label's text into spans of one colour each. Anything that is not a
// well-formed known tag stays in the text as written, so a stray "<" in a message shows as is.
#pragma once

#include "engine/math/color.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

struct RichTextSpan {
  std::string text;
  Color color;
  bool bold = false;
  bool italic = false;
};

// Spans in order; `base` is the label's colour (a tag's alpha is multiplied by the base alpha,
// so a fading label fades its coloured words too). Adjacent text of the same style is merged.
std::vector<RichTextSpan> parseRichText(std::string_view text, const Color& base);
// The text without its markup.
std::string stripRichText(std::string_view text);
// "#B7003D", "#B7003DFF", "#f00", "red"...; nullopt when unknown.
std::optional<Color> parseRichColor(std::string_view value);

}  // namespace engine
