/*
 * Turns one finger's movement into two virtual axis values and draws the stick beneath it. A press
 * claims pointerId_ and fixes center_, drags move knob_ relative to that centre, and the release
 * frees the pointer for the next press. Axis writes go through setValue, which keeps value_ equal
 * to what was last written. populate draws from the same center_ and knob_.
 */
#include "engine/ui/on_screen_joystick.h"

#include "engine/core/game_object.h"
#include "engine/input/virtual_input.h"
#include "engine/ui/image.h"
#include "engine/ui/ui_system.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace engine {

void OnScreenJoystick::reflect(TypeBuilder<OnScreenJoystick>& t) {
  t.field("movementRange", &OnScreenJoystick::movementRange);
  t.field("deadZone", &OnScreenJoystick::deadZone);
  t.field("horizontalAxis", &OnScreenJoystick::horizontalAxis);
  t.field("verticalAxis", &OnScreenJoystick::verticalAxis);
  t.field("restPosition", &OnScreenJoystick::restPosition);
  t.field("knobColor", &OnScreenJoystick::knobColor);
  t.field("mobileOnly", &OnScreenJoystick::mobileOnly);
}

void OnScreenJoystick::awake() {
  if (mobileOnly && !UiSystem::mobileMode()) gameObject().setActive(false);
}

void OnScreenJoystick::onDisable() {
  // Without this, a stick switched off while held would leave its last values on the axes.
  if (pointerId_) {
    pointerId_.reset();
    setValue({});
  }
}

Vector2 OnScreenJoystick::toLocal(Vector2 screen) const {
  return placement().toScreen.inverse().apply(screen);
}

void OnScreenJoystick::setValue(Vector2 v) {
  value_ = v;
  VirtualInput::setAxis(horizontalAxis, v.x);
  VirtualInput::setAxis(verticalAxis, v.y);
}

void OnScreenJoystick::onPointerDown(const PointerEvent& e) {
  if (pointerId_) return;  // a second finger on the stick area is ignored
  pointerId_ = e.pointerId;
  center_ = toLocal(e.position);
  knob_ = {};
  setValue({});
}

void OnScreenJoystick::onDrag(const PointerEvent& e) {
  if (!pointerId_ || *pointerId_ != e.pointerId) return;
  // A range of zero or nearly zero is replaced by 1, since the knob offset is divided by it below.
  float range = movementRange > 1e-3f ? movementRange : 1.0f;
  knob_ = Vector2::clampMagnitude(toLocal(e.position) - center_, range);
  Vector2 v = knob_ / range;
  float m = v.magnitude();
  // Beyond the dead zone the length is rescaled to start from 0 instead of jumping. With deadZone
  // 0.2 and m = 0.6 it becomes 0.4 / 0.8 = 0.5. A centred knob has m = 0 and stops at the first
  // test, so the division by m is never by zero.
  if (m <= deadZone)
    v = {};
  else if (deadZone > 0.0f && deadZone < 1.0f)
    v = v * ((m - deadZone) / (1.0f - deadZone) / m);
  setValue(v);
}

void OnScreenJoystick::onPointerUp(const PointerEvent& e) {
  if (!pointerId_ || *pointerId_ != e.pointerId) return;
  pointerId_.reset();
  knob_ = {};
  setValue({});
}

void OnScreenJoystick::populate(UiDrawList& list, const UiPlacement& p) {
  const Rect& r = p.rect;
  Vector2 base =
      pointerId_ ? center_ : Vector2{r.x + r.width * restPosition.x, r.y + r.height * restPosition.y};
  float alphaScale = pointerId_ ? 1.0f : 0.6f;
  list.setTexture(nullptr);
  auto disc = [&](Vector2 c, float radius, Color col) {
    // Roughly one segment per two pixels of radius: 124 units at 1 pixel per unit give 62.
    int segments = std::clamp(static_cast<int>(radius * p.pixelsPerUnit() * 0.5f), 24, 96);
    std::vector<Vector2> pts;
    for (int i = 0; i < segments; ++i) {
      float a = 6.2831853f * static_cast<float>(i) / static_cast<float>(segments);
      pts.push_back(c + Vector2{std::cos(a), std::sin(a)} * radius);
    }
    Rect span{c.x - radius, c.y - radius, radius * 2, radius * 2};
    list.addConvexPolygon(p.toScreen, pts, col, span, 1.0f);
  };
  Color ring = effectiveColor();
  ring.a *= alphaScale;
  Color inner{ring.r * 0.2f, ring.g * 0.2f, ring.b * 0.2f, ring.a * 0.6f};
  disc(base, movementRange + 14.0f, ring);
  disc(base, movementRange + 6.0f, inner);
  Color knob = knobColor;
  knob.a *= alphaScale;
  disc(base + knob_, movementRange * 0.42f, knob);
}

}  // namespace engine
