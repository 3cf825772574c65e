// InputSystem: the engine system that owns the frame's InputState. The window's event pump (and
// scripted input, and the on-screen controls through VirtualInput) hand it events at any time;
// they are queued, and at step 1 of every frame (beginFrame) the queue becomes the new state
// that game code reads through Input and VirtualInput for the whole frame. It also records each
// frame's events (--record) or replays a recording frame-exact (--replay), tells Application
// about focus and quit, and delivers focus changes to components (onApplicationFocus), so the
// window should not do that itself.
//
// Install it first (installInput) so its beginFrame runs before any other system. Main thread
// only.
#pragma once

#include "engine/core/engine_system.h"
#include "engine/input/input_device.h"
#include "engine/input/input_event.h"
#include "engine/input/input_recording.h"
#include "engine/input/input_state.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Engine;

struct InputConfig {
  // The left mouse button drives touch 0 (--mobile). Unset: Application::isMobilePlatform().
  std::optional<bool> mobile;
  std::string recordPath;  // --record FILE
  std::string replayPath;  // --replay FILE: live input is ignored (except quitting)
};

class InputSystem : public EngineSystem {
 public:
  InputSystem(Engine& engine, InputConfig config = {});
  ~InputSystem() override;

  void beginFrame() override;

  // Queues an event for the next frame. Positions are converted to pixels (origin bottom-left)
  // with the screen size now. While replaying, live events other than Quit are dropped; the
  // on-screen controls' presses still count for names the replay does not drive itself.
  void handleEvent(const InputEvent& event);

  const InputState& state() const { return state_; }
  // Number of the frame being played: 1 in the first frame, 0 before it.
  uint64_t frame() const { return frame_; }
  bool mobile() const { return mobile_; }
  // The device the player used last, up to and including this frame's events.
  InputDevice lastDevice() const { return lastDevice_; }
  // Multiplier on the right stick's share of the look axes (1 by default); the aim slowdown
  // lowers it while an enemy is under the crosshair. The mouse is never slowed.
  void setStickLookScale(float scale) { state_.setStickLookScale(scale); }
  float stickLookScale() const { return state_.stickLookScale(); }
  bool recording() const { return recorder_.isOpen(); }
  bool replaying() const { return replay_ != nullptr; }
  // Real duration of the current frame (the engine's unscaled frame time).
  float frameDeltaTime() const;
  // Scripted input for tests and the bot. Each takes effect at the start of the next frame.
  void press(Key key);  // down in the next frame, up in the frame after
  void hold(Key key);   // down until release
  void release(Key key);
  void click(MouseButton button);  // like press, at the scripted mouse position
  void holdMouse(MouseButton button);
  void releaseMouse(MouseButton button);
  void moveMouse(float dx, float dy);  // pixels, y up
  void setMousePosition(Vector2 position);
  void scroll(float amount);
  // A finger at `position` (pixels, origin bottom-left): Began lands it, Moved moves it, Ended
  // lifts it, Canceled takes it away; Stationary does nothing. `fingerId` names the finger for
  // the later calls, like a device's finger id; game code sees the lowest free id, as always.
  void touch(int fingerId, Vector2 position, TouchPhase phase);
  void virtualButton(std::string_view name, bool down);
  void setAxis(std::string_view name, float value);  // virtual axis, -1..1
  void controllerButton(ControllerButton button, bool down);
  void controllerAxis(ControllerAxis axis, float value);
  void focus(bool focused);

  // Rewrites each frame's live events before they are recorded and applied: the player's own
  // controls (input_remap.h). Replayed events already carry it and are left alone. Empty: none.
  using EventFilter = std::function<void(std::vector<InputEvent>&)>;
  void setEventFilter(EventFilter filter) { filter_ = std::move(filter); }

 private:
  bool hasPending(InputEventType a, InputEventType b, std::string_view name) const;
  bool passesDuringReplay(const InputEvent& event) const;
  // The on-screen controls' path (VirtualInput): marked so a replay lets them through.
  void controlsVirtualButton(std::string_view name, bool down);
  void controlsSetAxis(std::string_view name, float value);

  Engine& engine_;
  InputConfig config_;
  bool mobile_ = false;
  InputDevice lastDevice_ = InputDevice::KeyboardMouse;
  InputState state_;
  std::vector<InputEvent> pending_;
  std::vector<InputEvent> nextFrame_;  // the releases of press() and click()
  uint64_t frame_ = 0;
  Vector2 scriptedMouse_;
  InputRecorder recorder_;
  std::unique_ptr<InputReplay> replay_;
  bool replayEndLogged_ = false;
  bool fromControls_ = false;
  EventFilter filter_;

  friend class VirtualInput;
};

// Adds the input system to `engine` (once; a second call warns and returns the first).
InputSystem& installInput(Engine& engine, InputConfig config = {});

}  // namespace engine
