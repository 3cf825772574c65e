/*
 * Turns marked-up text into styled spans in one pass from left to right. parseRichText keeps a
 * stack of styles: an opening tag pushes a changed copy of the top, a closing tag cuts the stack
 * back, and the text between tags goes through append with the style on top. Colour values are
 * read by parseRichColor, and stripRichText runs the same parser and joins the spans, so both
 * agree on what counts as markup.
 */
#include "engine/ui/rich_text.h"

#include <algorithm>
#include <cctype>
#include <optional>
#include <utility>

namespace engine {

namespace {
std::string lower(std::string_view s) {
  std::string out(s);
  // tolower is undefined for negative values, which a plain char can hold for non-ASCII bytes,
  // hence the cast.
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

struct Style {
  Color color;
  bool bold = false;
  bool italic = false;
};

// Empty pieces are dropped and a piece in the last span's style is joined to it, so a tag that
// changes nothing does not split the text.
void append(std::vector<RichTextSpan>& spans, std::string_view text, const Style& s) {
  if (text.empty()) return;
  if (!spans.empty() && spans.back().color == s.color && spans.back().bold == s.bold &&
      spans.back().italic == s.italic) {
    spans.back().text.append(text);
    return;
  }
  spans.push_back({std::string(text), s.color, s.bold, s.italic});
}
}  // namespace

std::optional<Color> parseRichColor(std::string_view v) {
  if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front())
    v = v.substr(1, v.size() - 2);
  if (!v.empty() && v[0] == '#') {
    std::string_view hex = v.substr(1);
    if (hex.size() == 3 || hex.size() == 4) {
      std::string wide;
      // Short forms double each digit: "f80" becomes "ff8800".
      for (char c : hex) wide += {c, c};
      return Color::fromHex(wide);
    }
    if (hex.size() == 6 || hex.size() == 8) return Color::fromHex(hex);
    return std::nullopt;
  }
  static const std::pair<const char*, Color> kNames[] = {{"aqua", {0, 1, 1, 1}},
                                                         {"black", {0, 0, 0, 1}},
                                                         {"blue", {0, 0, 1, 1}},
                                                         {"brown", {0.647f, 0.165f, 0.165f, 1}},
                                                         {"cyan", {0, 1, 1, 1}},
                                                         {"darkblue", {0, 0, 0.627f, 1}},
                                                         {"fuchsia", {1, 0, 1, 1}},
                                                         {"green", {0, 0.502f, 0, 1}},
                                                         {"grey", {0.502f, 0.502f, 0.502f, 1}},
                                                         {"gray", {0.502f, 0.502f, 0.502f, 1}},
                                                         {"lightblue", {0.678f, 0.847f, 0.902f, 1}},
                                                         {"lime", {0, 1, 0, 1}},
                                                         {"magenta", {1, 0, 1, 1}},
                                                         {"maroon", {0.502f, 0, 0, 1}},
                                                         {"navy", {0, 0, 0.502f, 1}},
                                                         {"olive", {0.502f, 0.502f, 0, 1}},
                                                         {"orange", {1, 0.647f, 0, 1}},
                                                         {"purple", {0.502f, 0, 0.502f, 1}},
                                                         {"red", {1, 0, 0, 1}},
                                                         {"silver", {0.753f, 0.753f, 0.753f, 1}},
                                                         {"teal", {0, 0.502f, 0.502f, 1}},
                                                         {"white", {1, 1, 1, 1}},
                                                         {"yellow", {1, 0.922f, 0.016f, 1}}};
  std::string name = lower(v);
  for (const auto& [n, c] : kNames)
    if (name == n) return c;
  return std::nullopt;
}

// `stack` is always one longer than `open`, since its first entry is the base style. That entry is
// never removed, so stack.back() is valid throughout.
std::vector<RichTextSpan> parseRichText(std::string_view text, const Color& base) {
  std::vector<RichTextSpan> spans;
  std::vector<Style> stack{{base, false, false}};
  std::vector<std::string> open;  // names of the tags in `stack` above the base
  size_t i = 0;
  size_t textStart = 0;
  while (i < text.size()) {
    if (text[i] != '<') {
      ++i;
      continue;
    }
    size_t close = text.find('>', i + 1);
    // Without a later '>' no further tag can be complete, so the rest is plain text.
    if (close == std::string_view::npos) break;
    std::string_view body = text.substr(i + 1, close - i - 1);
    bool closing = !body.empty() && body[0] == '/';
    std::string_view nameView = closing ? body.substr(1) : body;
    std::string_view value;
    if (size_t eq = nameView.find('='); eq != std::string_view::npos) {
      value = nameView.substr(eq + 1);
      nameView = nameView.substr(0, eq);
    }
    std::string name = lower(nameView);
    bool known = name == "color" || name == "b" || name == "i" || name == "size";
    Style next = stack.back();
    bool consumed = false;
    if (known && closing && value.empty()) {
      consumed = true;
    } else if (known && !closing) {
      if (name == "color") {
        if (auto c = parseRichColor(value)) {
          next.color = {c->r, c->g, c->b, c->a * base.a};
          consumed = true;
        }
      } else if (name == "size") {
        // The value is not checked or used, but the tag is still pushed so that its closing tag
        // finds a partner.
        consumed = !value.empty();
      } else {
        consumed = value.empty();
        next.bold = next.bold || name == "b";
        next.italic = next.italic || name == "i";
      }
    }
    // Steps over the '<' alone, not up to the '>', so a real tag further on is still found: in "a
    // < b <i>x</i>" the first '<' pairs with the '>' of "<i>" and is rejected, then "<i>" is read
    // by itself. textStart stays put, which keeps the rejected characters in the text.
    if (!consumed) {
      ++i;
      continue;
    }
    // Text before the tag must be added before the stack changes, as it belongs to the old style.
    append(spans, text.substr(textStart, i - textStart), stack.back());
    if (closing) {
      // Closes the innermost tag of that name and whatever was opened inside it. With `open`
      // holding color, b, a closing color gives depth 0, leaving `open` empty and `stack` with the
      // base alone. A closing tag without a partner is removed from the text and changes no style.
      auto it = std::find(open.rbegin(), open.rend(), name);
      if (it != open.rend()) {
        size_t depth = static_cast<size_t>(open.rend() - it) - 1;
        open.resize(depth);
        stack.resize(depth + 1);
      }
    } else {
      open.push_back(name);
      stack.push_back(next);
    }
    i = close + 1;
    textStart = i;
  }
  // Adds what follows the last tag; tags still open simply last to the end.
  append(spans, text.substr(textStart), stack.back());
  return spans;
}

std::string stripRichText(std::string_view text) {
  std::string out;
  for (const RichTextSpan& s : parseRichText(text, Color::white())) out += s.text;
  return out;
}

}  // namespace engine
