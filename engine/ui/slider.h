// Slider: a value between minValue and maxValue that the player drags (health bars, loading
// progress, volume and sensitivity settings). Pressing on the slider jumps the value to the
// pointer and dragging follows it along `direction`; wholeNumbers rounds to integers. The fill
// (fillRect) and the handle (handleRect) are moved by their anchors, so they stretch with the
// slider. Every change of the value fires onValueChanged (scene calls with the new value, then
// listeners); setValueWithoutNotify changes it silently.
#pragma once

#include "engine/core/ref.h"
#include "engine/ui/selectable.h"
#include "engine/ui/ui_call.h"

#include <vector>

namespace engine {

class RectTransform;

enum class SliderDirection { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

template <>
struct EnumNames<SliderDirection> {
  static const std::vector<std::string>* names();
};

class Slider : public Selectable {
 public:
  Ref<RectTransform> fillRect;
  Ref<RectTransform> handleRect;
  SliderDirection direction = SliderDirection::LeftToRight;
  std::vector<UiCall> onValueChanged;

  static constexpr const char* kTypeName = "Slider";
  static void reflect(TypeBuilder<Slider>& t);
  void awake() override;

  float value() const { return value_; }
  void setValue(float v);
  void setValueWithoutNotify(float v);
  float minValue() const { return minValue_; }
  float maxValue() const { return maxValue_; }
  // Changing a bound moves the value inside the new range (and notifies when it moved).
  void setMinValue(float v);
  void setMaxValue(float v);
  bool wholeNumbers() const { return wholeNumbers_; }
  void setWholeNumbers(bool on);
  float normalizedValue() const;
  void setNormalizedValue(float t);
  UiEvent<float>& valueChanged() { return valueChanged_; }

  bool wantsImmediateDrag() const override { return true; }
  void onPointerDown(const PointerEvent& e) override;
  void onDrag(const PointerEvent& e) override;

 private:
  float clampValue(float v) const;
  void set(float v, bool notify);
  void updateVisuals();
  void followPointer(Vector2 screen);

  float minValue_ = 0.0f;
  float maxValue_ = 1.0f;
  float value_ = 0.0f;
  bool wholeNumbers_ = false;
  UiEvent<float> valueChanged_;
};

}  // namespace engine
