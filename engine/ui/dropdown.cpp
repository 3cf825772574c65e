/*
 * Keeps a chosen index in step with its caption, and places, hit-tests and draws the open list.
 * Drawing and hit testing both take the list's rectangle from popupRect, so what is seen and what
 * is pressed agree. They rely on the placement stored in the RectTransform, so layout has to come
 * before either. Selection goes through setValueWithoutNotify, with setValue adding the
 * notifications.
 */
#include "engine/ui/dropdown.h"

#include "engine/core/game_object.h"
#include "engine/platform/screen.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"

#include <algorithm>

namespace engine {

namespace {
constexpr float kListPadding = 6.0f;  // canvas units around the options
}

void DropdownOption::describe(StructBuilder<DropdownOption>& s) { s.field("text", &DropdownOption::text); }

void Dropdown::reflect(TypeBuilder<Dropdown>& t) {
  t.field("captionText", &Dropdown::captionText);
  t.field("options", &Dropdown::options);
  t.field("value", &Dropdown::value_);
  t.field("onValueChanged", &Dropdown::onValueChanged);
  t.field("itemHeight", &Dropdown::itemHeight);
  t.field("listColor", &Dropdown::listColor);
  t.field("itemTextColor", &Dropdown::itemTextColor);
  t.field("selectedItemColor", &Dropdown::selectedItemColor);
  t.field("hoverItemColor", &Dropdown::hoverItemColor);
  t.op("SetValue", &Dropdown::setValue);
  t.op("Show", &Dropdown::show);
  t.op("Hide", &Dropdown::hide);
}

void Dropdown::awake() {
  // The loaded index is clamped without firing onValueChanged; with no options it becomes 0.
  value_ = options.empty() ? 0 : std::clamp(value_, 0, static_cast<int>(options.size()) - 1);
  refreshShownValue();
}

void Dropdown::setValueWithoutNotify(int index) {
  value_ = options.empty() ? 0 : std::clamp(index, 0, static_cast<int>(options.size()) - 1);
  refreshShownValue();
}

void Dropdown::setValue(int index) {
  int before = value_;
  setValueWithoutNotify(index);
  // Compared after clamping: with three options and value 2, setValue(9) ends at 2 again and
  // notifies nobody.
  if (value_ == before) return;
  invokeUiCalls(onValueChanged, value_, describe());
  valueChanged_.invoke(value_);
}

void Dropdown::refreshShownValue() {
  Text* caption = captionText.get();
  if (!caption) return;
  // The range check matters because options can be edited directly, leaving value_ past the end;
  // the caption is then blank.
  caption->text = value_ >= 0 && value_ < static_cast<int>(options.size())
                      ? options[static_cast<size_t>(value_)].text
                      : "";
}

void Dropdown::clearOptions() {
  options.clear();
  value_ = 0;
  refreshShownValue();
}

void Dropdown::addOptions(const std::vector<std::string>& texts) {
  for (const std::string& t : texts) options.push_back({t});
  refreshShownValue();
}

void Dropdown::show() {
  if (!interactable || options.empty()) return;
  expanded_ = true;
  hovered_ = -1;
}

void Dropdown::hide() {
  expanded_ = false;
  hovered_ = -1;
}

void Dropdown::onDisable() {
  // Closing here means a dropdown that is enabled again does not come back with its list open.
  hide();
  Selectable::onDisable();
}

void Dropdown::onPointerClick(const PointerEvent&) {
  if (expanded_)
    hide();
  else
    show();
}

Rect Dropdown::popupRect(const Rect& own, float& rowHeight, bool& below) const {
  rowHeight = itemHeight > 0.0f ? itemHeight : own.height;
  float h = rowHeight * static_cast<float>(options.size()) + kListPadding * 2.0f;
  below = true;
  // With five rows of 40 units the height is 5 * 40 + 12 = 212, so a dropdown at y 300 gets a list
  // starting at y 86, leaving a 2-unit gap.
  Rect r{own.x, own.y - h - 2.0f, own.width, h};
  const RectTransform* rt = getComponent<RectTransform>();
  if (!rt) return r;
  // Below the dropdown when it fits on the screen, else above it, else wherever it is cut the
  // least, shifted back onto the screen (a long language list on a short phone screen).
  const UiMatrix& m = rt->placement().toScreen;
  float screenTop = static_cast<float>(Screen::height());
  // Both helpers turn a list's bottom edge y in canvas units into screen pixels, where y grows
  // upward from 0: one gives the list's lower edge, the other its upper edge.
  auto bottomPx = [&](float y) { return m.apply({own.x, y}).y; };
  auto topPx = [&](float y) { return m.apply({own.x, y + h}).y; };
  if (bottomPx(r.y) >= 0.0f) return r;
  float aboveY = own.yMax() + 2.0f;
  if (topPx(aboveY) <= screenTop) {
    below = false;
    r.y = aboveY;
    return r;
  }
  // Overshoot is measured in pixels but the rectangle is in canvas units. At 2 pixels per unit, a
  // list 60 pixels past the edge moves by 30 units.
  float unitsPerPixel = m.d > 1e-6f ? 1.0f / m.d : 1.0f;
  float spaceBelow = bottomPx(own.y), spaceAbove = screenTop - topPx(own.yMax());
  if (spaceAbove > spaceBelow) {
    below = false;
    r.y = aboveY - std::max(0.0f, topPx(aboveY) - screenTop) * unitsPerPixel;
  } else {
    r.y += std::max(0.0f, -bottomPx(r.y)) * unitsPerPixel;
  }
  return r;
}

bool Dropdown::popupHit(Vector2 screen, int& option) const {
  option = -1;
  const RectTransform* rt = getComponent<RectTransform>();
  if (!expanded_ || !rt) return false;
  const UiPlacement& p = rt->placement();
  bool ok = false;
  // The screen point is brought into canvas units, the space popupRect works in; a matrix that
  // cannot be inverted counts as a miss.
  Vector2 local = p.toScreen.inverse(&ok).apply(screen);
  if (!ok) return false;
  float row = 0.0f;
  bool below = true;
  Rect list = popupRect(p.rect, row, below);
  if (!list.contains(local)) return false;
  // Rows count down from the top padding: with 40-unit rows, a point 85 units down gives 85 / 40 =
  // 2, the third option. In either padding strip option stays -1, yet the result is true because
  // the point is still inside the list.
  float fromTop = list.yMax() - kListPadding - local.y;
  if (row > 0.0f && fromTop >= 0.0f) {
    int i = static_cast<int>(fromTop / row);
    if (i >= 0 && i < static_cast<int>(options.size())) option = i;
  }
  return true;
}

void Dropdown::choose(int option) {
  // Closed before the value changes, so listeners already see the list shut; option -1 closes it
  // with no change.
  hide();
  if (option >= 0) setValue(option);
}

void Dropdown::populatePopup(UiDrawList& list) {
  const RectTransform* rt = getComponent<RectTransform>();
  if (!expanded_ || !rt) return;
  const UiPlacement& p = rt->placement();
  float row = 0.0f;
  bool below = true;
  Rect box = popupRect(p.rect, row, below);
  list.setTexture(nullptr);
  float ppu = p.pixelsPerUnit();
  // Corner segments follow the on-screen size: 4 at one pixel per unit, 8 at two, held between 3
  // and 12.
  int segments = std::clamp(static_cast<int>(8.0f * ppu * 0.5f), 3, 12);
  // A soft shadow, then the list.
  Rect shadow{box.x + 3.0f, box.y - 4.0f, box.width, box.height};
  list.addConvexPolygon(p.toScreen, roundedRectOutline(shadow, 8.0f, segments), {0, 0, 0, 0.35f}, shadow,
                        4.0f);
  list.addConvexPolygon(p.toScreen, roundedRectOutline(box, 8.0f, segments), listColor, box, 1.0f);

  TextStyle style;
  if (const Text* caption = captionText.get()) {
    // The caption's style is the starting point, so the rows share its look; colour, alignment and
    // overflow are then overridden.
    style = caption->style();
    style.alignment = TextAnchor::MiddleLeft;
  } else {
    style.fontSize = row * 0.45f;
    style.alignment = TextAnchor::MiddleLeft;
  }
  style.color = itemTextColor;
  style.horizontalOverflow = HorizontalWrapMode::Overflow;
  style.verticalOverflow = VerticalWrapMode::Overflow;
  for (size_t i = 0; i < options.size(); ++i) {
    // A rectangle's y is its bottom edge, hence i + 1: the first row starts one row height below
    // the top padding. popupHit must use the same padding and row height.
    Rect item{box.x + kListPadding, box.yMax() - kListPadding - row * static_cast<float>(i + 1),
              box.width - 2 * kListPadding, row};
    // Selection wins over hover, and the clear colour of other rows skips the highlight polygon
    // below.
    Color highlight = static_cast<int>(i) == value_     ? selectedItemColor
                      : static_cast<int>(i) == hovered_ ? hoverItemColor
                                                        : Color::clear();
    if (highlight.a > 0.0f) {
      list.setTexture(nullptr);
      list.addConvexPolygon(p.toScreen, roundedRectOutline(item, 5.0f, segments), highlight, item, 1.0f);
    }
    Rect textRect{item.x + 12.0f, item.y, item.width - 24.0f, item.height};
    TextLayout layout = layoutText(options[i].text, style, textRect, ppu);
    drawTextLayout(list, layout, p.toScreen);
  }
}

}  // namespace engine
