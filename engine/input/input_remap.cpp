/*
 * Rewrites each frame's raw events into the ones the player's bindings stand for, before the input
 * state reads them. apply takes a key or mouse press, looks up its route, remembers the result
 * until the release, and passes the target to emitTarget, which either forwards it or flips a
 * latch. Mouse moves and the right stick are only scaled and flipped, and other events pass
 * through unchanged. Routes, latches and look settings are configuration that clearRoutes drops
 * together, while the list of held presses outlives it so that pending releases still find their
 * targets.
 */
#include "engine/input/input_remap.h"

#include <algorithm>

namespace engine {

namespace {
// The trailing space is part of the prefix: "Mouse Right" is cut after six characters, leaving
// "Right" for the button lookup. name and fromName both depend on it, so changing it would orphan
// names already stored.
constexpr std::string_view kMousePrefix = "Mouse ";
}

std::string InputBinding::name() const {
  if (kind == Kind::Mouse) return std::string(kMousePrefix) + std::string(mouseButtonName(button));
  return std::string(keyName(key));
}

// A name with the mouse prefix is never tried as a key, even when the rest is no button. Key::None
// is refused too, so a successful result names a real input.
std::optional<InputBinding> InputBinding::fromName(std::string_view name) {
  if (name.starts_with(kMousePrefix)) {
    if (auto b = mouseButtonFromName(name.substr(kMousePrefix.size()))) return ofMouse(*b);
    return std::nullopt;
  }
  if (auto k = keyFromName(name); k && *k != Key::None) return ofKey(*k);
  return std::nullopt;
}

// A press and its release give equal bindings, which is how apply matches a release to the press
// it remembered.
std::optional<InputBinding> InputBinding::ofEvent(const InputEvent& e) {
  switch (e.type) {
    case InputEventType::KeyDown:
    case InputEventType::KeyUp:
      return ofKey(e.key);
    case InputEventType::MouseButtonDown:
    case InputEventType::MouseButtonUp:
      return ofMouse(e.mouseButton);
    default:
      return std::nullopt;
  }
}

// Each source has at most one route, so a second call replaces the first, and mapping a blocked
// source unblocks it.
void InputRemap::map(InputBinding from, InputBinding to) {
  for (Route& r : routes_)
    if (r.from == from) {
      r.to = to;
      return;
    }
  routes_.push_back({from, to});
}

void InputRemap::clearRoutes() {
  routes_.clear();
  latches_.clear();
  controllerToggles_.clear();
  lookScale_ = 1.0f;
  invertY_ = false;
}

// A route without a target is what marks a source as blocked; having no route at all means the
// source acts as itself.
void InputRemap::block(InputBinding binding) {
  for (Route& r : routes_)
    if (r.from == binding) {
      r.to.reset();
      return;
    }
  routes_.push_back({binding, std::nullopt});
}

// Turning on a toggle that already exists keeps its current on/off state; a new one starts off.
void InputRemap::setToggle(InputBinding target, bool toggle) {
  auto it =
      std::find_if(latches_.begin(), latches_.end(), [&](const Latch& l) { return l.target == target; });
  if (toggle && it == latches_.end()) latches_.push_back({target, false});
  if (!toggle && it != latches_.end()) latches_.erase(it);
}

void InputRemap::addControllerToggleSource(ControllerButton button, InputBinding target) {
  controllerToggles_.emplace_back(button, target);
}

void InputRemap::setLook(float scale, bool invertY) {
  lookScale_ = scale;
  invertY_ = invertY;
}

// Routes are not followed further: with A to B and B to C, pressing A gives B. This is what lets
// two keys be swapped.
std::optional<InputBinding> InputRemap::targetOf(InputBinding from) const {
  for (const Route& r : routes_)
    if (r.from == from) return r.to;
  return from;
}

bool InputRemap::isToggle(InputBinding target) const {
  return std::any_of(latches_.begin(), latches_.end(), [&](const Latch& l) { return l.target == target; });
}

// False both for a toggle that is off and for a target that is no toggle; isToggle tells them
// apart.
bool InputRemap::toggledOn(InputBinding target) const {
  for (const Latch& l : latches_)
    if (l.target == target) return l.on;
  return false;
}

// The pointer goes into latches_, so use it before anything adds or removes a toggle.
InputRemap::Latch* InputRemap::latchFor(const InputBinding& target) {
  for (Latch& l : latches_)
    if (l.target == target) return &l;
  return nullptr;
}

InputEvent InputRemap::eventFor(const InputBinding& b, bool down, const InputEvent& like) {
  if (b.kind == InputBinding::Kind::Key) return down ? InputEvent::keyDown(b.key) : InputEvent::keyUp(b.key);
  // Keep the pointer position of the original event when there was one.
  const Vector2 pos = inputEventHasPosition(like.type) ? like.position : Vector2{};
  const PointSpace space = inputEventHasPosition(like.type) ? like.space : PointSpace::Pixels;
  return down ? InputEvent::mouseButtonDown(b.button, pos, space)
              : InputEvent::mouseButtonUp(b.button, pos, space);
}

// For a toggle, the first press sends a down event, its release sends nothing, and the second
// press sends the up event. The latch belongs to the target, so all sources leading to it share
// one state.
void InputRemap::emitTarget(const InputBinding& target, bool down, const InputEvent& like,
                            std::vector<InputEvent>& out) {
  if (Latch* latch = latchFor(target)) {
    if (!down) return;  // a toggle ignores releases
    latch->on = !latch->on;
    out.push_back(eventFor(target, latch->on, like));
    return;
  }
  out.push_back(eventFor(target, down, like));
}

void InputRemap::apply(std::vector<InputEvent>& events) {
  std::vector<InputEvent> out;
  out.reserve(events.size());
  for (InputEvent& e : events) {
    if (e.type == InputEventType::MouseMove) {
      e.delta *= lookScale_;
      if (invertY_) e.delta.y = -e.delta.y;
      out.push_back(std::move(e));
      continue;
    }
    if (e.type == InputEventType::ControllerAxis &&
        (e.axis == ControllerAxis::RightX || e.axis == ControllerAxis::RightY)) {
      // Clamped after scaling because a stick reading cannot pass full tilt: 0.8 at scale 1.5
      // would be 1.2 and becomes 1.
      e.value = std::clamp(e.value * lookScale_, -1.0f, 1.0f);
      if (invertY_ && e.axis == ControllerAxis::RightY) e.value = -e.value;
      out.push_back(std::move(e));
      continue;
    }
    if (e.type == InputEventType::ControllerButtonDown || e.type == InputEventType::ControllerButtonUp) {
      auto source = std::find_if(controllerToggles_.begin(), controllerToggles_.end(),
                                 [&](const auto& s) { return s.first == e.button; });
      // The controller event is swallowed only while its target is a toggle. Otherwise it goes on
      // as a controller button, and the input state presses the key tied to it.
      if (source != controllerToggles_.end() && latchFor(source->second)) {
        emitTarget(source->second, e.type == InputEventType::ControllerButtonDown, e, out);
        continue;
      }
      out.push_back(std::move(e));
      continue;
    }
    const std::optional<InputBinding> from = InputBinding::ofEvent(e);
    if (!from) {
      out.push_back(std::move(e));
      continue;
    }
    const bool down = e.type == InputEventType::KeyDown || e.type == InputEventType::MouseButtonDown;
    std::optional<InputBinding> to;
    if (down) {
      // The target is fixed at press time and stored even when it is empty, so the release of a
      // blocked key stays silent too.
      to = targetOf(*from);
      auto held = std::find_if(held_.begin(), held_.end(), [&](const Held& h) { return h.from == *from; });
      if (held == held_.end())
        held_.push_back({*from, to});
      else
        held->to = to;
    } else {
      // The release goes where the press went, whatever the bindings say now.
      auto held = std::find_if(held_.begin(), held_.end(), [&](const Held& h) { return h.from == *from; });
      if (held != held_.end()) {
        to = held->to;
        held_.erase(held);
      } else {
        // A release with no remembered press falls back to the current route.
        to = targetOf(*from);
      }
    }
    if (to) emitTarget(*to, down, e, out);
  }
  events = std::move(out);
}

}  // namespace engine
