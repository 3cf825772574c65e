/*
 * Keeps a value inside its bounds and shows it by moving the anchors of the fill and the handle.
 * Pointer input becomes a fraction of the track in followPointer, then a value in
 * setNormalizedValue, and ends in set, the common path of the setters, which clamps, stores,
 * redraws and notifies.
 */
#include "engine/ui/slider.h"

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/ui/rect_transform.h"

#include <algorithm>
#include <cmath>

namespace engine {

const std::vector<std::string>* EnumNames<SliderDirection>::names() {
  // Listed in the enumerators' order, so an enumerator's number is the index of its name.
  static const std::vector<std::string> n{"LeftToRight", "RightToLeft", "BottomToTop", "TopToBottom"};
  return &n;
}

void Slider::reflect(TypeBuilder<Slider>& t) {
  t.field("minValue", &Slider::minValue_);
  t.field("maxValue", &Slider::maxValue_);
  t.field("value", &Slider::value_);
  t.field("wholeNumbers", &Slider::wholeNumbers_);
  t.field("direction", &Slider::direction);
  t.field("fillRect", &Slider::fillRect);
  t.field("handleRect", &Slider::handleRect);
  t.field("onValueChanged", &Slider::onValueChanged);
  t.op("SetValue", &Slider::setValue);
}

// Brings the stored value into range without going through set, so no listener is called at start.
void Slider::awake() {
  value_ = clampValue(value_);
  updateVisuals();
}

// Bounds given in reverse order are accepted. NaN becomes the lower bound, as std::clamp would let
// it through. In the default rounding mode nearbyint takes halves to the even number: 2.5 gives 2
// and 3.5 gives 4.
float Slider::clampValue(float v) const {
  float lo = std::min(minValue_, maxValue_), hi = std::max(minValue_, maxValue_);
  if (std::isnan(v)) v = lo;
  v = std::clamp(v, lo, hi);
  if (wholeNumbers_) v = std::nearbyint(v);
  return v;
}

void Slider::set(float v, bool notify) {
  float next = clampValue(v);
  if (next == value_) {
    // Redraws even for an equal value, since a bound may have moved: 5 in 0..10 fills half, but in
    // 0..20 a quarter.
    updateVisuals();
    return;
  }
  value_ = next;
  // The new value is stored and shown before the calls go out, so a listener that reads value()
  // sees it.
  updateVisuals();
  if (!notify) return;
  // The calls' source text is only made when there are calls (health bars change every frame).
  if (!onValueChanged.empty()) invokeUiCalls(onValueChanged, value_, describe());
  valueChanged_.invoke(value_);
}

void Slider::setValue(float v) { set(v, true); }
void Slider::setValueWithoutNotify(float v) { set(v, false); }
void Slider::setMinValue(float v) {
  minValue_ = v;
  set(value_, true);
}
void Slider::setMaxValue(float v) {
  maxValue_ = v;
  set(value_, true);
}
void Slider::setWholeNumbers(bool on) {
  wholeNumbers_ = on;
  set(value_, true);
}

float Slider::normalizedValue() const {
  // Equal bounds would divide by zero.
  if (maxValue_ == minValue_) return 0.0f;
  return std::clamp((value_ - minValue_) / (maxValue_ - minValue_), 0.0f, 1.0f);
}

void Slider::setNormalizedValue(float t) {
  setValue(minValue_ + (maxValue_ - minValue_) * std::clamp(t, 0.0f, 1.0f));
}

// Writes just the anchors along the slider's axis. At t = 0.3 the fill spans 0 to 0.3; reversed,
// it spans 0.7 to 1 with the handle at 0.7.
void Slider::updateVisuals() {
  float t = normalizedValue();
  bool horizontal = direction == SliderDirection::LeftToRight || direction == SliderDirection::RightToLeft;
  bool reversed = direction == SliderDirection::RightToLeft || direction == SliderDirection::TopToBottom;
  int axis = horizontal ? 0 : 1;
  auto setAxis = [axis](Vector2& v, float value) { (axis == 0 ? v.x : v.y) = value; };
  if (RectTransform* fill = fillRect.get()) {
    setAxis(fill->anchorMin, reversed ? 1.0f - t : 0.0f);
    setAxis(fill->anchorMax, reversed ? 1.0f : t);
  }
  if (RectTransform* handle = handleRect.get()) {
    float at = reversed ? 1.0f - t : t;
    setAxis(handle->anchorMin, at);
    setAxis(handle->anchorMax, at);
  }
}

void Slider::followPointer(Vector2 screen) {
  // The track is the area the handle (or else the fill) moves in: its parent's rectangle.
  const RectTransform* track = nullptr;
  for (const Ref<RectTransform>* r : {&handleRect, &fillRect}) {
    if (RectTransform* rt = r->get()) {
      if (GameObject* parent = rt->gameObject().parentObject()) track = parent->getComponent<RectTransform>();
      if (track) break;
    }
  }
  if (!track) track = getComponent<RectTransform>();
  if (!track) return;
  UiPlacement p = track->placementNow();
  bool ok = false;
  Vector2 local = p.toScreen.inverse(&ok).apply(screen);
  if (!ok) return;
  bool horizontal = direction == SliderDirection::LeftToRight || direction == SliderDirection::RightToLeft;
  float size = horizontal ? p.rect.width : p.rect.height;
  if (size <= 0.0f) return;
  // On a track 200 wide whose rect starts at -100, local x 50 gives 0.75, or 0.25 when reversed.
  // Points beyond the ends are clamped in setNormalizedValue.
  float t = horizontal ? (local.x - p.rect.xMin()) / size : (local.y - p.rect.yMin()) / size;
  if (direction == SliderDirection::RightToLeft || direction == SliderDirection::TopToBottom) t = 1.0f - t;
  setNormalizedValue(t);
}

void Slider::onPointerDown(const PointerEvent& e) {
  // The base call comes first, so the press is counted even when the slider is not interactable.
  Selectable::onPointerDown(e);
  if (interactable) followPointer(e.position);
}

void Slider::onDrag(const PointerEvent& e) {
  if (interactable) followPointer(e.position);
}

}  // namespace engine
