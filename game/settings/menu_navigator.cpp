/*
 * Turns axis and button input into selection moves and presses on the controls below this object.
 * update reduces each axis to single steps and passes them to move, which either adjusts the
 * current slider or dropdown or searches for the best neighbour and hands it to select. The
 * selection is read through selected(), so a control that has been hidden or disabled counts as
 * none.
 */
#include "game/settings/menu_navigator.h"

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/input/input.h"
#include "engine/ui/button.h"
#include "engine/ui/dropdown.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/selectable.h"
#include "engine/ui/slider.h"
#include "engine/ui/toggle.h"
#include "game/settings/control_bindings.h"

#include <cmath>
#include <limits>
#include <vector>

namespace {

engine::Vector2 centreOf(const engine::Selectable& s) {
  const auto* rt = s.getComponent<engine::RectTransform>();
  if (!rt) return {};
  engine::Vector2 c[4];
  rt->screenCorners(c);
  // Corners 0 and 2 are taken as diagonally opposite, so their midpoint is the centre.
  return {(c[0].x + c[2].x) * 0.5f, (c[0].y + c[2].y) * 0.5f};
}

// Fires once per push: readings of 0, 0.8, 0.9, 0 return 0, 1, 0, 0. A swing straight from 1 to -1
// fires again, and `last` carries the state between frames.
int edge(float axis, int& last) {
  const int now = axis > 0.5f ? 1 : (axis < -0.5f ? -1 : 0);
  const int fired = now != last ? now : 0;
  last = now;
  return fired;
}

}  // namespace

engine::Selectable* MenuNavigator::selected() const {
  engine::Selectable* s = selected_.get();
  return s && s->isActiveAndEnabled() && s->interactable ? s : nullptr;
}

void MenuNavigator::update() {
  if (ControlBindings::capturing()) return;
  for (auto* d : gameObject().getComponentsInChildren<engine::Dropdown>())
    if (d->isExpanded()) return;  // the open list takes the pointer
  const int dx = edge(engine::Input::getAxisRaw("Horizontal"), lastX_);
  const int dy = edge(engine::Input::getAxisRaw("Vertical"), lastY_);
  if (dx != 0 || dy != 0) move(dx, dy);
  if (engine::Input::getButtonDown("Submit") && selected()) submit();
}

void MenuNavigator::onDisable() {
  // Forgetting the held direction makes a stick still pushed on re-enabling count as a new step.
  lastX_ = lastY_ = 0;
  if (engine::GameObject* h = highlight.get()) h->setActive(false);
}

void MenuNavigator::move(int dx, int dy) {
  engine::Selectable* current = selected();
  if (current && dx != 0 && dy == 0) {
    // Sideways on a slider or a dropdown changes its value instead of leaving it.
    if (auto* slider = dynamic_cast<engine::Slider*>(current)) {
      // A slider from 0 to 1 without whole numbers moves by 0.1 per step.
      const float step = slider->wholeNumbers() ? 1.0f : (slider->maxValue() - slider->minValue()) / 10.0f;
      slider->setValue(slider->value() + step * static_cast<float>(dx));
      return;
    }
    if (auto* dropdown = dynamic_cast<engine::Dropdown*>(current)) {
      dropdown->setValue(dropdown->value() + dx);
      return;
    }
  }
  std::vector<engine::Selectable*> candidates;
  for (auto* s : gameObject().getComponentsInChildren<engine::Selectable>())
    if (s->isActiveAndEnabled() && s->interactable) candidates.push_back(s);
  if (candidates.empty()) return;
  // Without a usable selection the first step just picks the first candidate, whatever its
  // direction.
  if (!current) {
    select(candidates.front());
    return;
  }
  const engine::Vector2 from = centreOf(*current);
  engine::Selectable* best = nullptr;
  float bestScore = std::numeric_limits<float>::max();
  for (engine::Selectable* s : candidates) {
    if (s == current) continue;
    const engine::Vector2 to = centreOf(*s);
    const float along = (to.x - from.x) * static_cast<float>(dx) + (to.y - from.y) * static_cast<float>(dy);
    // Drops controls that lie behind or practically level with the current one in the direction of
    // travel.
    if (along <= 1.0f) continue;
    const float across = std::abs((to.x - from.x) * static_cast<float>(dy)) +
                         std::abs((to.y - from.y) * static_cast<float>(dx));
    // Straight ahead beats diagonally close.
    const float score = along + across * 2.0f;
    if (score < bestScore) {
      bestScore = score;
      best = s;
    }
  }
  if (best) select(best);
}

// A dropdown wraps round here: with four options, value 3 goes to (3 + 1) % 4 = 0. The empty case
// is split off because the remainder by zero is undefined.
void MenuNavigator::submit() {
  engine::Selectable* s = selected();
  if (!s) return;
  if (auto* button = dynamic_cast<engine::Button*>(s))
    button->press();
  else if (auto* toggle = dynamic_cast<engine::Toggle*>(s))
    toggle->setIsOn(!toggle->isOn());
  else if (auto* dropdown = dynamic_cast<engine::Dropdown*>(s))
    dropdown->setValue(
        dropdown->options.empty() ? 0 : (dropdown->value() + 1) % static_cast<int>(dropdown->options.size()));
}

// The selection is recorded before the highlight is looked up, so navigation works without one.
// The highlight becomes a child of the control, placed after its other children.
void MenuNavigator::select(engine::Selectable* s) {
  selected_ = s;
  engine::GameObject* h = highlight.get();
  if (!h) return;
  h->transform().setParent(&s->transform(), false);
  h->transform().setAsLastSibling();
  h->setActive(true);
}

void MenuNavigator::reflect(engine::TypeBuilder<MenuNavigator>& t) {
  t.field("highlight", &MenuNavigator::highlight);
}
