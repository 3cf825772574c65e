/*
 * Collects input events from the window, scripts and on-screen controls into a queue, then turns
 * that queue into one frame's state. Events enter through handleEvent, which converts positions to
 * pixels and, during a replay, drops most live ones. beginFrame then takes the queue, filters it
 * or swaps in the recorded events, writes the result to the recorder, applies it to the state, and
 * only then reports focus and quit. The scripted calls are thin wrappers that build events, so
 * they show up in the state no earlier than the next beginFrame.
 */
#include "engine/input/input_system.h"

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/platform/application.h"
#include "engine/platform/screen.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

// Both other spaces count y downward from the top, so y is flipped here. On a 720-pixel-high
// screen a window y of 20 becomes 700, and a normalized y of 0.25 becomes 540. Marking the result
// as Pixels makes a second conversion a no-op.
InputEvent toScreenPixels(InputEvent e) {
  if (!inputEventHasPosition(e.type) || e.space == PointSpace::Pixels) return e;
  auto w = static_cast<float>(Screen::width());
  auto h = static_cast<float>(Screen::height());
  if (e.space == PointSpace::WindowPixels)
    e.position = {e.position.x, h - e.position.y};
  else
    e.position = {e.position.x * w, (1.0f - e.position.y) * h};
  e.space = PointSpace::Pixels;
  return e;
}

}  // namespace

InputSystem::InputSystem(Engine& engine, InputConfig config) : engine_(engine), config_(std::move(config)) {
  // Settled first because both the replay check and the recorder below use it.
  mobile_ = config_.mobile.value_or(Application::isMobilePlatform());
  if (!config_.replayPath.empty()) {
    auto replay = std::make_unique<InputReplay>();
    // replay_ is set only after a successful load; if loading fails it stays null and live input
    // works as usual.
    if (replay->load(config_.replayPath)) {
      if (replay->recordedMobile() != mobile_)
        Log::warning(
            "Input replay: {} was recorded {} mobile mode and plays {} it; touches made "
            "with the mouse will differ",
            config_.replayPath, replay->recordedMobile() ? "in" : "without", mobile_ ? "in" : "without");
      Log::info("Input replay: {} events from {}", replay->eventCount(), config_.replayPath);
      replay_ = std::move(replay);
    }
  }
  if (!config_.recordPath.empty()) {
    if (config_.recordPath == config_.replayPath)
      Log::error("Input recording: {} is also the replay file; this run is not recorded", config_.recordPath);
    else
      recorder_.open(config_.recordPath, mobile_);
  }
}

InputSystem::~InputSystem() { recorder_.close(); }

float InputSystem::frameDeltaTime() const { return engine_.time().unscaledDeltaTime; }

// Dereferences replay_, so call it only while replaying. A virtual event sent directly through
// virtualButton or setAxis, without the controls' flag, does not pass.
bool InputSystem::passesDuringReplay(const InputEvent& event) const {
  if (event.type == InputEventType::Quit) return true;
  // The on-screen controls follow the replayed touches; their presses go through unless the
  // file itself drives that name (a recording holds the presses it saw).
  const bool virtualEvent = event.type == InputEventType::VirtualButtonDown ||
                            event.type == InputEventType::VirtualButtonUp ||
                            event.type == InputEventType::VirtualAxis;
  return virtualEvent && fromControls_ && !replay_->drivenVirtualNames().contains(event.name);
}

void InputSystem::handleEvent(const InputEvent& event) {
  if (replay_ && !passesDuringReplay(event)) return;
  pending_.push_back(toScreenPixels(event));
}

void InputSystem::beginFrame() {
  // Counted before anything else, so the first frame is 1 for the replay, the recorder and the
  // state alike.
  ++frame_;
  std::vector<InputEvent> events = std::move(pending_);
  // Delayed releases move to the head of the next queue, ahead of whatever arrives during this
  // frame. A press before frame 5 is thus down in 5 and up in 6, and pressing the same key again
  // during frame 5 gives up, then down, in frame 6.
  pending_ = std::move(nextFrame_);
  nextFrame_.clear();
  if (filter_ && !replay_) filter_(events);

  if (replay_) {
    // Live input was dropped in handleEvent except a quit and the on-screen controls' presses;
    // everything else comes from the file. Timed events fall in the frame nearest their time:
    // the frame starts at `unscaledTime` and lasts about as long as the last one.
    const TimeState& now = engine_.time();
    std::vector<InputEvent> live = std::move(events);
    // With a frame starting at 2.000 s and a last frame of 0.016 s, the time handed over is 2.008
    // s.
    events = replay_->take(frame_, now.unscaledTime + 0.5 * now.unscaledDeltaTime);
    Vector2 cursor = state_.mousePosition();
    for (InputEvent& e : events) {
      e = toScreenPixels(e);
      // A NaN delta means the file gave only a position, so the movement is measured from the
      // cursor: from (100, 50) to (110, 50) gives (10, 0). The cursor starts at the previous
      // frame's position and advances with each mouse event, so several moves in one frame add up
      // correctly.
      if (e.type == InputEventType::MouseMove && std::isnan(e.delta.x)) e.delta = e.position - cursor;
      if (inputPositionOmitted(e)) {
        e.position = e.type == InputEventType::MouseMove ? cursor + e.delta : cursor;
      }
      if (e.type == InputEventType::MouseMove || e.type == InputEventType::MouseButtonDown ||
          e.type == InputEventType::MouseButtonUp)
        cursor = e.position;
    }
    // Live events go last, so they apply after the file's events of the same frame.
    for (InputEvent& e : live) events.push_back(std::move(e));
    if (replay_->finished(frame_) && !replayEndLogged_) {
      Log::info("Input replay: finished at frame {}", frame_);
      replayEndLogged_ = true;
    }
  }
  // Written after filtering and merging, so the recorder gets the same list the state applies
  // below.
  recorder_.writeFrame(frame_, events);

  const TimeState& time = engine_.time();
  InputFrameContext context{.time = time.unscaledTime,
                            .previousDt = time.unscaledDeltaTime,
                            .screenWidth = Screen::width(),
                            .screenHeight = Screen::height(),
                            .mobile = mobile_};
  state_.beginFrame(events, context);
  lastDevice_ = lastDeviceAfter(events, lastDevice_, mobile_);

  if (auto focus = state_.focusChange()) {
    // Set before components are told, so a focus callback that asks Application already finds the
    // new value.
    Application::setFocused(*focus);
    engine_.sendApplicationFocus(*focus);
  }
  if (state_.quitRequested()) Application::quit();
}

// Searching pending_ is enough for virtual names, since nextFrame_ only ever holds key and mouse
// button releases.
bool InputSystem::hasPending(InputEventType a, InputEventType b, std::string_view name) const {
  for (const InputEvent& e : pending_)
    if ((e.type == a || e.type == b) && e.name == name) return true;
  return false;
}

void InputSystem::press(Key key) {
  handleEvent(InputEvent::keyDown(key));
  // This push bypasses handleEvent, so it needs its own replay check; otherwise a release would
  // slip in without its press.
  if (!replay_) nextFrame_.push_back(InputEvent::keyUp(key));
}
void InputSystem::hold(Key key) { handleEvent(InputEvent::keyDown(key)); }
void InputSystem::release(Key key) { handleEvent(InputEvent::keyUp(key)); }

void InputSystem::click(MouseButton button) {
  handleEvent(InputEvent::mouseButtonDown(button, scriptedMouse_));
  // The release keeps the position at the time of the call, even if the scripted mouse moves
  // before it is delivered.
  if (!replay_) nextFrame_.push_back(InputEvent::mouseButtonUp(button, scriptedMouse_));
}
void InputSystem::holdMouse(MouseButton button) {
  handleEvent(InputEvent::mouseButtonDown(button, scriptedMouse_));
}
void InputSystem::releaseMouse(MouseButton button) {
  handleEvent(InputEvent::mouseButtonUp(button, scriptedMouse_));
}

void InputSystem::moveMouse(float dx, float dy) {
  // The scripted position is separate from the real cursor: real mouse events don't change it, and
  // it advances even when a replay drops the event.
  scriptedMouse_ += Vector2{dx, dy};
  handleEvent(InputEvent::mouseMove(scriptedMouse_, {dx, dy}));
}

void InputSystem::setMousePosition(Vector2 position) {
  Vector2 moved = position - scriptedMouse_;
  scriptedMouse_ = position;
  handleEvent(InputEvent::mouseMove(position, moved));
}

void InputSystem::scroll(float amount) { handleEvent(InputEvent::mouseWheel({0.0f, amount})); }

void InputSystem::touch(int fingerId, Vector2 position, TouchPhase phase) {
  InputEventType type;
  switch (phase) {
    case TouchPhase::Began:
      type = InputEventType::TouchDown;
      break;
    case TouchPhase::Moved:
      type = InputEventType::TouchMove;
      break;
    case TouchPhase::Ended:
      type = InputEventType::TouchUp;
      break;
    case TouchPhase::Canceled:
      type = InputEventType::TouchCancel;
      break;
    case TouchPhase::Stationary:
      return;
    default:
      return;
  }
  handleEvent(InputEvent::touch(type, fingerId, position));
}

void InputSystem::controlsVirtualButton(std::string_view name, bool down) {
  // The flag needs to be up only during this call, because handleEvent tests it synchronously.
  fromControls_ = true;
  virtualButton(name, down);
  fromControls_ = false;
}

void InputSystem::controlsSetAxis(std::string_view name, float value) {
  fromControls_ = true;
  setAxis(name, value);
  fromControls_ = false;
}

// The state alone can't decide whether a call is a repeat. If a button is up in the state but its
// press is still queued, a release matches the state yet must be queued, or the button would stay
// held.
void InputSystem::virtualButton(std::string_view name, bool down) {
  if (name.empty()) {
    Log::warning("VirtualInput: a button needs a name; the press is ignored");
    return;
  }
  // The on-screen controls repeat their state; only changes are worth an event and a line in
  // the recording.
  if (!hasPending(InputEventType::VirtualButtonDown, InputEventType::VirtualButtonUp, name) &&
      state_.virtualButton(name).held == down)
    return;
  handleEvent(InputEvent::virtualButton(std::string(name), down));
}

void InputSystem::setAxis(std::string_view name, float value) {
  if (name.empty()) {
    Log::warning("VirtualInput: an axis needs a name; the value is ignored");
    return;
  }
  // Clamping would let NaN through, and NaN never equals the stored value, so it would be queued
  // on every call.
  if (!std::isfinite(value)) value = 0.0f;
  value = std::clamp(value, -1.0f, 1.0f);
  // An axis with no value yet compares unequal to any number, so even a first 0 is queued.
  if (!hasPending(InputEventType::VirtualAxis, InputEventType::VirtualAxis, name) &&
      state_.virtualAxis(name) == std::optional<float>(value))
    return;
  handleEvent(InputEvent::virtualAxis(std::string(name), value));
}

void InputSystem::controllerButton(ControllerButton button, bool down) {
  handleEvent(InputEvent::controllerButton(button, down));
}
void InputSystem::controllerAxis(ControllerAxis axis, float value) {
  handleEvent(InputEvent::controllerAxis(axis, value));
}
void InputSystem::focus(bool focused) {
  handleEvent(InputEvent::of(focused ? InputEventType::FocusGained : InputEventType::FocusLost));
}

// On a repeated call the new config is discarded, including its record and replay paths.
InputSystem& installInput(Engine& engine, InputConfig config) {
  if (InputSystem* existing = engine.system<InputSystem>()) {
    Log::warning("installInput: this engine already has an input system; keeping it");
    return *existing;
  }
  return engine.addSystem<InputSystem>(engine, std::move(config));
}

}  // namespace engine
