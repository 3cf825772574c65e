/*
 * Folds one frame's events into the state that game code queries until the next frame. beginFrame
 * runs first: it clears the one-frame edges, ages the touches, applies the events in order, and
 * then derives the keyboard axis targets and the touch records from the result. Keys and mouse
 * buttons can be held by several sources at once, each with its own bit, so a controller and a
 * keyboard do not release each other's presses. Named buttons such as "Jump" are updated whenever
 * a key or mouse button changes, never by the events directly. The query methods change nothing,
 * so they may be called repeatedly within a frame.
 */
#include "engine/input/input_state.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace engine {
namespace {

// Keyboard and mouse can share a bit because keys and mouse buttons live in separate arrays. The
// trigger bit must differ from the mouse bit, since both press mouse buttons.
constexpr uint8_t kKeyboardSource = 0x01;
constexpr uint8_t kMouseSource = 0x01;
constexpr uint8_t kTriggerSource = 0x02;
// The mouse in mobile mode is this "finger" of the device.
constexpr int64_t kMouseFinger = std::numeric_limits<int64_t>::min();

// Source masks are eight bits wide, so one button can have at most eight keys and mouse buttons
// together. For "Fire1" the two control keys use bits 0 and 1, and the left mouse button uses bit
// 2, mask 0x04.
struct NamedButton {
  const char* name;
  std::vector<Key> keys;           // source bit = index
  std::vector<MouseButton> mouse;  // source bit = keys.size() + index
};

// The position in this table is also the index into named_. A key may serve several entries: Space
// drives both "Jump" and "Submit".
const std::vector<NamedButton>& namedButtons() {
  static const std::vector<NamedButton> kButtons = {
      {"Fire1", {Key::LeftControl, Key::RightControl}, {MouseButton::Left}},
      {"Fire2", {Key::LeftAlt, Key::RightAlt}, {MouseButton::Right}},
      {"Fire3", {Key::LeftShift}, {MouseButton::Middle}},
      {"Jump", {Key::Space}, {}},
      {"Submit", {Key::Enter, Key::KeypadEnter, Key::Space}, {}},
      {"Cancel", {Key::Escape}, {}},
  };
  return kButtons;
}

struct ControllerKey {
  ControllerButton button;
  Key key;
  uint8_t source;  // distinct bits where two buttons press the same key
};

// Sources here must avoid 0x01, the keyboard's bit. B and Start both press Escape with different
// bits, so letting go of B while Start is down keeps Escape held.
constexpr ControllerKey kControllerKeys[] = {
    {ControllerButton::A, Key::Space, 0x02},
    {ControllerButton::B, Key::Escape, 0x02},
    {ControllerButton::Start, Key::Escape, 0x04},
    {ControllerButton::X, Key::R, 0x02},
    {ControllerButton::Y, Key::Tab, 0x02},
    {ControllerButton::LeftShoulder, Key::G, 0x02},
    {ControllerButton::RightShoulder, Key::T, 0x02},
    {ControllerButton::LeftStick, Key::LeftShift, 0x02},
    {ControllerButton::DPadLeft, Key::Alpha1, 0x02},
    {ControllerButton::DPadUp, Key::Alpha2, 0x02},
    {ControllerButton::DPadRight, Key::Alpha3, 0x02},
};

// Between the two thresholds the trigger keeps its state: it presses above 0.5, stays pressed at
// 0.45, and lets go below 0.4.
constexpr float kTriggerPress = 0.5f;
constexpr float kTriggerRelease = 0.4f;  // lower than the press point so a shaky finger holds

// The reading with the larger magnitude; the on-screen joystick, the keys and a stick never
// add up to more than full tilt.
float largest(float a, float b) { return std::fabs(b) > std::fabs(a) ? b : a; }

// NaN and infinities become 0 first, because std::clamp would let a NaN through into the stored
// axes.
float clampUnit(float v, float lo) {
  if (!std::isfinite(v)) return 0.0f;
  return std::clamp(v, lo, 1.0f);
}

size_t axisIndex(ControllerAxis a) { return static_cast<size_t>(a); }

}  // namespace

// Edges come from the combined state, not from one source: with 0x01 and 0x02 both set, releasing
// 0x01 leaves 0x02 and raises no up edge. Both edges can be set in one frame, so a tap shorter
// than a frame is still seen although held() is already false.
void DigitalInput::set(uint8_t sourceMask, bool down) {
  bool was = held();
  if (down)
    sources_ |= sourceMask;
  else
    sources_ &= static_cast<uint8_t>(~sourceMask);
  if (!was && held()) down_ = true;
  if (was && !held()) up_ = true;
}

InputState::InputState() : named_(namedButtons().size()) {}

// Lists the built-in axes only; axis() also answers to the names of virtual axes that have
// received an event.
std::vector<std::string> InputState::axisNames() {
  return {"Horizontal", "Vertical", "Mouse X", "Mouse Y", "Mouse ScrollWheel"};
}

std::vector<std::string> InputState::buttonNames() {
  std::vector<std::string> out;
  for (const auto& b : namedButtons()) out.emplace_back(b.name);
  return out;
}

// Call once per frame before any query. The smoothed axes are advanced first, while target_ still
// holds the previous frame's keys, using that frame's duration. Doing it after the events would
// smooth the old frame towards the new keys.
void InputState::beginFrame(const std::vector<InputEvent>& events, const InputFrameContext& c) {
  focusChange_.reset();
  quitRequested_ = false;

  // The smoothed axes finish the previous frame now that its duration is known.
  for (size_t i = 0; i < settled_.size(); ++i)
    settled_[i] = stepAxis(settled_[i], target_[i], c.previousDt, smoothing_);

  for (auto& k : keys_) k.clearEdges();
  for (auto& m : mouse_) m.clearEdges();
  for (auto& n : named_) n.clearEdges();
  for (auto& [name, b] : virtualButtons_) b.clearEdges();
  mouseDelta_ = {};
  scroll_ = {};

  // A touch that was reported as ended or cancelled last frame goes now, which frees its finger id
  // for touches landing in this frame.
  std::erase_if(touches_, [](const TouchSlot& s) { return s.finished; });
  for (TouchSlot& s : touches_) {
    s.previousPosition = s.touch.position;
    s.began = s.moved = false;
    // A touch that landed and lifted within the last frame was shown as Began then; its postponed
    // end becomes due now.
    s.endNow = s.endNext;
    s.endNext = false;
  }

  for (const InputEvent& e : events) apply(e, c);

  // Taken after all events, so a key pressed and released within the frame leaves the target where
  // it was.
  target_[0] = keyboardTarget(0);
  target_[1] = keyboardTarget(1);
  finishTouches(c);
}

void InputState::apply(const InputEvent& e, const InputFrameContext& c) {
  switch (e.type) {
    case InputEventType::KeyDown:
    case InputEventType::KeyUp:
      // The key indexes an array, so values out of range are dropped here; setKey does no check of
      // its own.
      if (e.key != Key::None && e.key < Key::Count)
        setKey(e.key, kKeyboardSource, e.type == InputEventType::KeyDown);
      break;
    case InputEventType::MouseMove:
      mousePosition_ = e.position;
      // Several moves in one frame add up, while the position keeps only the last.
      mouseDelta_ += e.delta;
      if (c.mobile && mouse_[static_cast<size_t>(MouseButton::Left)].held())
        touchMove(kMouseFinger, e.position);
      break;
    case InputEventType::MouseButtonDown:
    case InputEventType::MouseButtonUp: {
      if (e.mouseButton >= MouseButton::Count) break;
      bool down = e.type == InputEventType::MouseButtonDown;
      mousePosition_ = e.position;
      setMouseButton(e.mouseButton, kMouseSource, down);
      // In mobile mode the left button also acts as a finger. The mouse state is still updated, so
      // both ways of reading it work.
      if (c.mobile && e.mouseButton == MouseButton::Left) {
        if (down)
          touchDown(kMouseFinger, e.position, c);
        else
          touchEnd(kMouseFinger, e.position, false, true, c);
      }
      break;
    }
    case InputEventType::MouseWheel:
      scroll_ += e.delta;
      break;
    case InputEventType::TouchDown:
      touchDown(e.device, e.position, c);
      break;
    case InputEventType::TouchMove:
      touchMove(e.device, e.position);
      break;
    case InputEventType::TouchUp:
    case InputEventType::TouchCancel:
      touchEnd(e.device, e.position, e.type == InputEventType::TouchCancel, true, c);
      break;
    case InputEventType::ControllerAxis:
      if (e.axis < ControllerAxis::Count) setControllerAxis(e.axis, e.value);
      break;
    case InputEventType::ControllerButtonDown:
    case InputEventType::ControllerButtonUp:
      if (e.button < ControllerButton::Count)
        setControllerButton(e.button, e.type == InputEventType::ControllerButtonDown);
      break;
    case InputEventType::ControllerAdded:
      break;
    case InputEventType::ControllerRemoved:
      // A pad pulled out mid-press must not leave the player running or firing.
      for (size_t b = 0; b < controllerButtons_.size(); ++b)
        if (controllerButtons_[b]) setControllerButton(static_cast<ControllerButton>(b), false);
      // Goes through setControllerAxis instead of filling with zeros, because only that path
      // releases the mouse button a trigger was holding.
      for (size_t a = 0; a < controllerAxes_.size(); ++a)
        setControllerAxis(static_cast<ControllerAxis>(a), 0.0f);
      break;
    case InputEventType::VirtualButtonDown:
    case InputEventType::VirtualButtonUp: {
      if (e.name.empty()) break;
      auto it = virtualButtons_.find(e.name);
      // The entry is created on first use and stays, so later presses find it again.
      if (it == virtualButtons_.end()) it = virtualButtons_.emplace(e.name, DigitalInput{}).first;
      it->second.set(1, e.type == InputEventType::VirtualButtonDown);
      break;
    }
    case InputEventType::VirtualAxis: {
      if (e.name.empty()) break;
      auto it = virtualAxes_.find(e.name);
      // Virtual axes get the same limits as a stick, so an event with NaN stores 0.
      float v = clampUnit(e.value, -1.0f);
      if (it == virtualAxes_.end())
        virtualAxes_.emplace(e.name, v);
      else
        it->second = v;
      break;
    }
    case InputEventType::FocusGained:
      focused_ = true;
      focusChange_ = true;
      break;
    case InputEventType::FocusLost:
      // Keys let go while the window was away never send their release; drop everything now so
      // nothing stays stuck down when the player comes back.
      releaseEverything(c);
      focused_ = false;
      focusChange_ = false;
      break;
    case InputEventType::Quit:
      quitRequested_ = true;
      break;
    case InputEventType::Count:
      break;
  }
}

// Named buttons follow only when the key's combined state changes, and they receive that state,
// not `down`. Releasing Space on the keyboard while the controller's A holds it leaves "Jump"
// held.
void InputState::setKey(Key k, uint8_t source, bool down) {
  DigitalInput& d = keys_[static_cast<size_t>(k)];
  bool was = d.held();
  d.set(source, down);
  if (was == d.held()) return;
  const auto& table = namedButtons();
  for (size_t i = 0; i < table.size(); ++i)
    for (size_t j = 0; j < table[i].keys.size(); ++j)
      if (table[i].keys[j] == k) named_[i].set(static_cast<uint8_t>(1u << j), d.held());
}

// Same scheme as setKey, with the bits placed after the entry's keys. It does not touch the finger
// emulation, so a trigger pressing the left button starts no touch.
void InputState::setMouseButton(MouseButton b, uint8_t source, bool down) {
  DigitalInput& d = mouse_[static_cast<size_t>(b)];
  bool was = d.held();
  d.set(source, down);
  if (was == d.held()) return;
  const auto& table = namedButtons();
  for (size_t i = 0; i < table.size(); ++i)
    for (size_t j = 0; j < table[i].mouse.size(); ++j)
      if (table[i].mouse[j] == b)
        named_[i].set(static_cast<uint8_t>(1u << (table[i].keys.size() + j)), d.held());
}

// Presses every key the table lists for the button; a button without an entry only has its flag
// recorded.
void InputState::setControllerButton(ControllerButton b, bool down) {
  controllerButtons_[static_cast<size_t>(b)] = down;
  for (const ControllerKey& m : kControllerKeys)
    if (m.button == b) setKey(m.key, m.source, down);
}

// Sticks are stored after the dead zone, with the sign kept; triggers run from 0 to 1 and also act
// as mouse buttons, right trigger as left button and the reverse.
void InputState::setControllerAxis(ControllerAxis a, float value) {
  bool trigger = a == ControllerAxis::TriggerLeft || a == ControllerAxis::TriggerRight;
  float v = clampUnit(value, trigger ? 0.0f : -1.0f);
  if (!trigger) {
    controllerAxes_[axisIndex(a)] = applyDeadZone(v, kStickDeadZone);
    return;
  }
  controllerAxes_[axisIndex(a)] = v;
  bool& held = a == ControllerAxis::TriggerRight ? rightTriggerHeld_ : leftTriggerHeld_;
  MouseButton b = a == ControllerAxis::TriggerRight ? MouseButton::Left : MouseButton::Right;
  if (!held && v > kTriggerPress) {
    held = true;
    setMouseButton(b, kTriggerSource, true);
  } else if (held && v < kTriggerRelease) {
    held = false;
    setMouseButton(b, kTriggerSource, false);
  }
}

// The mask 0xff drops all sources of a key at once. Going through setKey and setMouseButton gives
// the named buttons their release and up edge as well.
void InputState::releaseEverything(const InputFrameContext& c) {
  for (int k = 0; k < kKeyCount; ++k) setKey(static_cast<Key>(k), 0xff, false);
  for (int b = 0; b < kMouseButtonCount; ++b) setMouseButton(static_cast<MouseButton>(b), 0xff, false);
  controllerButtons_.fill(false);
  controllerAxes_.fill(0.0f);
  // The trigger bits were cleared above, so these flags must follow; one left true would stop the
  // next pull from pressing the button.
  rightTriggerHeld_ = leftTriggerHeld_ = false;
  for (auto& [name, b] : virtualButtons_) b.releaseAll();
  for (auto& [name, v] : virtualAxes_) v = 0.0f;
  // Touches are cancelled without a position, so the empty one passed here is ignored and each
  // keeps its last place. touchEnd only marks slots and never removes them, which keeps this loop
  // valid.
  for (TouchSlot& s : touches_)
    if (!s.endNow && !s.endNext && !s.finished) touchEnd(s.device, {}, true, false, c);
}

// Skips touches whose end is already noted, so one device can have an ending touch and a new one
// in the list at once.
InputState::TouchSlot* InputState::findActiveTouch(int64_t device) {
  for (TouchSlot& s : touches_)
    if (s.device == device && !s.endNow && !s.endNext && !s.finished) return &s;
  return nullptr;
}

void InputState::touchDown(int64_t device, Vector2 pos, const InputFrameContext& c) {
  // A second landing without a lift means the lift was lost: end the old record first.
  if (findActiveTouch(device)) touchEnd(device, pos, true, false, c);

  // Takes the lowest number not in use: with 0 and 2 taken the new finger is 1. Touches still
  // waiting to report their end count as using theirs.
  int id = 0;
  while (std::any_of(touches_.begin(), touches_.end(),
                     [id](const TouchSlot& s) { return s.touch.fingerId == id; }))
    ++id;

  TouchSlot s;
  s.device = device;
  s.touch.fingerId = id;
  s.touch.position = pos;
  s.previousPosition = pos;
  s.lastChange = c.time;
  s.began = true;
  // Measured from the last completed lift, both in time and distance. A landing close enough
  // counts one higher, so the second tap of a double tap has tapCount 2.
  bool nearLastTap = c.time - lastTapTime_ <= kMultiTapSeconds &&
                     Vector2::distance(pos, lastTapPosition_) <= kMultiTapPixels;
  s.touch.tapCount = nearLastTap ? lastTapCount_ + 1 : 1;
  touches_.push_back(s);
}

void InputState::touchMove(int64_t device, Vector2 pos) {
  TouchSlot* s = findActiveTouch(device);
  // An unchanged position is not a move, so the touch stays Stationary.
  if (!s || s->touch.position == pos) return;
  s->touch.position = pos;
  s->moved = true;
}

void InputState::touchEnd(int64_t device, Vector2 pos, bool cancel, bool hasPosition,
                          const InputFrameContext& c) {
  TouchSlot* s = findActiveTouch(device);
  if (!s) return;
  if (hasPosition && s->touch.position != pos) {
    s->touch.position = pos;
    s->moved = true;
  }
  s->cancel = cancel;
  // Every touch is seen as Began for one frame, even a tap shorter than a frame.
  if (s->began)
    s->endNext = true;
  else
    s->endNow = true;
  // A cancelled touch leaves the tap memory alone and cannot begin or extend a multi-tap.
  if (!cancel) {
    lastTapTime_ = c.time;
    lastTapPosition_ = s->touch.position;
    lastTapCount_ = s->touch.tapCount;
  }
}

// Rebuilds the public records from the slots. Began takes priority over any move or lift in the
// same frame: the record has the latest position but no delta.
void InputState::finishTouches(const InputFrameContext& c) {
  touchRecords_.clear();
  for (TouchSlot& s : touches_) {
    Touch& t = s.touch;
    if (s.began) {
      t.phase = TouchPhase::Began;
      t.deltaPosition = {};
      t.deltaTime = 0.0f;
      touchRecords_.push_back(t);
      continue;
    }
    if (s.endNow) {
      t.phase = s.cancel ? TouchPhase::Canceled : TouchPhase::Ended;
      // The slot stays until the next beginFrame, so its end is reported exactly once.
      s.finished = true;
    } else {
      t.phase = s.moved ? TouchPhase::Moved : TouchPhase::Stationary;
    }
    t.deltaPosition = t.position - s.previousPosition;
    // Counts from the last landing or change, not from the last frame. After a move at 1.00, still
    // frames at 1.02 and 1.04 give 0.02 and 0.04, and a move at 1.06 gives 0.06 and restarts the
    // count.
    t.deltaTime = static_cast<float>(c.time - s.lastChange);
    if (t.phase != TouchPhase::Stationary) s.lastChange = c.time;
    touchRecords_.push_back(t);
  }
}

// Index 0 is horizontal and anything else vertical. Two keys for the same direction still give 1,
// and opposite keys cancel to 0.
float InputState::keyboardTarget(int axisIndexValue) const {
  auto held = [this](Key k) { return keys_[static_cast<size_t>(k)].held(); };
  bool positive =
      axisIndexValue == 0 ? held(Key::D) || held(Key::RightArrow) : held(Key::W) || held(Key::UpArrow);
  bool negative =
      axisIndexValue == 0 ? held(Key::A) || held(Key::LeftArrow) : held(Key::S) || held(Key::DownArrow);
  return (positive ? 1.0f : 0.0f) - (negative ? 1.0f : 0.0f);
}

bool InputState::key(Key k) const { return k < Key::Count && keys_[static_cast<size_t>(k)].held(); }
bool InputState::keyDown(Key k) const { return k < Key::Count && keys_[static_cast<size_t>(k)].down(); }
bool InputState::keyUp(Key k) const { return k < Key::Count && keys_[static_cast<size_t>(k)].up(); }

// Controller buttons count through the keys they press, and triggers through the mouse buttons;
// virtual buttons do not count.
bool InputState::anyKey() const {
  return std::any_of(keys_.begin(), keys_.end(), [](const DigitalInput& d) { return d.held(); }) ||
         std::any_of(mouse_.begin(), mouse_.end(), [](const DigitalInput& d) { return d.held(); });
}

bool InputState::anyKeyDown() const {
  return std::any_of(keys_.begin(), keys_.end(), [](const DigitalInput& d) { return d.down(); }) ||
         std::any_of(mouse_.begin(), mouse_.end(), [](const DigitalInput& d) { return d.down(); });
}

bool InputState::mouseButton(MouseButton b) const {
  return b < MouseButton::Count && mouse_[static_cast<size_t>(b)].held();
}
bool InputState::mouseButtonDown(MouseButton b) const {
  return b < MouseButton::Count && mouse_[static_cast<size_t>(b)].down();
}
bool InputState::mouseButtonUp(MouseButton b) const {
  return b < MouseButton::Count && mouse_[static_cast<size_t>(b)].up();
}

// Steps from the settled value by `dt` without storing it, so repeated reads agree. The strongest
// source wins with its sign: keys 0.3, stick -0.8 and virtual 0.5 give -0.8.
std::optional<float> InputState::axis(std::string_view name, float dt) const {
  std::optional<float> virt = virtualAxis(name);
  float v = virt.value_or(0.0f);
  if (name == "Horizontal" || name == "Vertical") {
    size_t i = name == "Horizontal" ? 0 : 1;
    float keys = stepAxis(settled_[i], target_[i], dt, smoothing_);
    float stick = controllerAxes_[axisIndex(i == 0 ? ControllerAxis::LeftX : ControllerAxis::LeftY)];
    return largest(largest(keys, stick), v);
  }
  // Mouse movement is already the distance for this frame, while the stick is a speed and needs
  // `dt`. The two are added, and only the stick is affected by stickLookScale_.
  if (name == "Mouse X")
    return largest(mouseDelta_.x * kMouseAxisScale + controllerAxes_[axisIndex(ControllerAxis::RightX)] *
                                                         kStickLookRate * stickLookScale_ * dt,
                   v);
  if (name == "Mouse Y")
    return largest(mouseDelta_.y * kMouseAxisScale + controllerAxes_[axisIndex(ControllerAxis::RightY)] *
                                                         kStickLookRate * stickLookScale_ * dt,
                   v);
  if (name == "Mouse ScrollWheel") return largest(scroll_.y * kMouseAxisScale, v);
  // Any other name is purely virtual, and the result is empty until that axis has received an
  // event.
  return virt;
}

void InputState::setStickLookScale(float scale) {
  // A non-finite scale falls back to 1, the full speed, and everything else is limited to 0 to 1.
  stickLookScale_ = std::isfinite(scale) ? std::clamp(scale, 0.0f, 1.0f) : 1.0f;
}

std::optional<float> InputState::axisRaw(std::string_view name, float dt) const {
  if (name == "Horizontal" || name == "Vertical") {
    size_t i = name == "Horizontal" ? 0 : 1;
    float stick = controllerAxes_[axisIndex(i == 0 ? ControllerAxis::LeftX : ControllerAxis::LeftY)];
    // Uses the key target directly, so a pressed key reads as full tilt at once instead of ramping
    // up.
    return largest(largest(target_[i], stick), virtualAxis(name).value_or(0.0f));
  }
  // The mouse axes have no smoothing: raw and smoothed are the same.
  return axis(name, dt);
}

// An unknown name gives an empty result, unlike virtualButton, where a name never pressed looks
// the same as a released button.
std::optional<ButtonState> InputState::button(std::string_view name) const {
  const auto& table = namedButtons();
  for (size_t i = 0; i < table.size(); ++i)
    if (name == table[i].name) return ButtonState{named_[i].held(), named_[i].down(), named_[i].up()};
  return std::nullopt;
}

ButtonState InputState::virtualButton(std::string_view name) const {
  auto it = virtualButtons_.find(name);
  if (it == virtualButtons_.end()) return {};
  return {it->second.held(), it->second.down(), it->second.up()};
}

// Empty means no event has named this axis yet; once one has, 0 is a real reading.
std::optional<float> InputState::virtualAxis(std::string_view name) const {
  auto it = virtualAxes_.find(name);
  if (it == virtualAxes_.end()) return std::nullopt;
  return it->second;
}

}  // namespace engine
