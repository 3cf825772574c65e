#include "game/settings/accessibility_text_size.h"

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/reflection.h"
#include "engine/math/mathf.h"
#include "engine/platform/screen.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/settings/accessibility_settings.h"

#include <algorithm>

using namespace engine;

void TextSize::reflect(TypeBuilder<TextSize>& t) {
  t.field("forcePercent", &TextSize::forcePercent);
  t.op("Apply", &TextSize::Apply).op("SetPercent", &TextSize::SetPercent);
}

void TextSize::start() { Apply(); }

float TextSize::scaleNow() const {
  if (forcePercent > 0) return std::clamp(forcePercent, 50, 200) / 100.0f;
  return AccessibilitySettings::textScale();
}

void TextSize::SetPercent(int percent) {
  AccessibilitySettings::setTextSizePercent(percent);
  forcePercent = 0;
  Apply();
}

void TextSize::Apply() {
  const float scale = scaleNow();
  for (Text* text : Engine::require().findObjectsOfType<Text>(true)) {
    RectTransform* rt = text->gameObject().getComponent<RectTransform>();
    auto [it, fresh] = bases_.try_emplace(text->instanceId(),
                                          Base{text->fontSize, text->maxSize, rt ? rt->sizeDelta : Vector2{},
                                               rt ? rt->anchoredPosition : Vector2{}});
    applyTo(*text, it->second, scale);
  }
}

void TextSize::adoptCopies(const std::vector<Text*>& original, const std::vector<Text*>& copy) {
  for (size_t i = 0; i < original.size() && i < copy.size(); ++i)
    if (auto it = bases_.find(original[i]->instanceId()); it != bases_.end())
      bases_.insert_or_assign(copy[i]->instanceId(), it->second);
}

void TextSize::applyTo(Text& text, const Base& base, float scale) {
  text.fontSize = std::max(1, Mathf::roundToInt(static_cast<float>(base.fontSize) * scale));
  text.maxSize = std::max(1, Mathf::roundToInt(static_cast<float>(base.maxSize) * scale));
  RectTransform* rt = text.gameObject().getComponent<RectTransform>();
  if (!rt || rt->anchorMin != rt->anchorMax) return;
  // The box grows away from the side its text is aligned to: a left-aligned label next to an
  // icon keeps its left edge (and so stays clear of the icon), a right-aligned counter keeps
  // its right edge, a centred one grows both ways.
  const int h = static_cast<int>(text.alignment) % 3;  // 0 left, 1 centre, 2 right
  const int v = static_cast<int>(text.alignment) / 3;  // 0 upper, 1 middle, 2 lower
  const Vector2 keep{h * 0.5f, 1.0f - v * 0.5f};       // the point of the box that stays put
  const Vector2 grown = base.size * scale;
  const Vector2 delta = grown - base.size;
  const Vector2 position{base.position.x + (rt->pivot.x - keep.x) * delta.x,
                         base.position.y + (rt->pivot.y - keep.y) * delta.y};
  rt->sizeDelta = grown;
  rt->anchoredPosition = position;

  // Back inside the screen: the grown box keeps its anchor but not past an edge.
  Canvas* canvas = text.gameObject().getComponentInParent<Canvas>();
  if (!canvas) return;
  const float px = canvas->scaleFor(Screen::width(), Screen::height());
  Rect r = rt->screenBounds();
  Vector2 shift;
  if (r.x < 0.0f)
    shift.x = -r.x;
  else if (r.x + r.width > static_cast<float>(Screen::width()))
    shift.x = Screen::width() - (r.x + r.width);
  if (r.y < 0.0f)
    shift.y = -r.y;
  else if (r.y + r.height > static_cast<float>(Screen::height()))
    shift.y = Screen::height() - (r.y + r.height);
  if (shift.x != 0.0f || shift.y != 0.0f) rt->anchoredPosition = position + shift / px;
}
