// InputState: everything game code can ask about input in one frame — keys, mouse, named axes
// and buttons, touches, controllers, and the virtual buttons and axes of the on-screen controls.
// The InputSystem owns one and rebuilds it at the start of every frame from the events that
// arrived since the previous frame (beginFrame); between two beginFrame calls it never changes,
// so every component sees the same input during a frame. Main thread only.
//
// Names game code uses:
//   axes    "Horizontal" (A/D, Left/Right arrows, left stick), "Vertical" (S/W, Down/Up arrows,
//           left stick), "Mouse X", "Mouse Y" (this frame's mouse movement in pixels × 0.1, plus
//           the right stick), "Mouse ScrollWheel"; plus any virtual axis the on-screen joystick
//           sets ("Horizontal"/"Vertical" combine with the keyboard: the larger magnitude wins).
//   buttons "Fire1" (left mouse, Left/Right Control), "Fire2" (right mouse, Left/Right Alt),
//           "Fire3" (middle mouse, Left Shift), "Jump" (Space), "Submit" (Enter, keypad Enter,
//           Space), "Cancel" (Escape).
//   controllers press the keys and mouse buttons the game already reads: A Space, B Escape,
//           X R, Y Tab, Start Escape, left shoulder G, right shoulder T, left stick click Left
//           Shift, d-pad left/up/right 1/2/3, right trigger the left mouse button (so "Fire1"),
//           left trigger the right mouse button (so "Fire2" and the scope).
#pragma once

#include "engine/input/axis_smoothing.h"
#include "engine/input/input_event.h"
#include "engine/input/key.h"
#include "engine/input/touch.h"
#include "engine/math/vector2.h"

#include <array>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// Mouse movement in pixels × this = the "Mouse X"/"Mouse Y" axes.
inline constexpr float kMouseAxisScale = 0.1f;
// Right stick at full tilt moves the look axes by this many units per second.
inline constexpr float kStickLookRate = 30.0f;
inline constexpr float kStickDeadZone = 0.19f;
// Two taps closer than this in time and distance count as a double tap.
inline constexpr float kMultiTapSeconds = 0.5f;
inline constexpr float kMultiTapPixels = 50.0f;

// A held/pressed/released input fed by several sources at once (keyboard and controller for a
// key; several bindings for a named button). It is held while any source holds it; it goes
// down when the first source presses and up when the last one lets go.
class DigitalInput {
 public:
  void set(uint8_t sourceMask, bool down);
  void clearEdges() { down_ = up_ = false; }
  void releaseAll() { set(0xff, false); }
  bool held() const { return sources_ != 0; }
  bool down() const { return down_; }
  bool up() const { return up_; }

 private:
  uint8_t sources_ = 0;
  bool down_ = false;
  bool up_ = false;
};

struct ButtonState {
  bool held = false;
  bool down = false;
  bool up = false;
};

// What the input system knows about the frame that starts.
struct InputFrameContext {
  double time = 0.0;        // real seconds at the start of this frame
  float previousDt = 0.0f;  // real duration of the previous frame
  int screenWidth = 1280;
  int screenHeight = 720;
  bool mobile = false;  // the left mouse button drives a touch
};

class InputState {
 public:
  InputState();

  // Starts a frame: clears the previous frame's presses, releases and movement, then applies
  // `events` in order (their positions already in Pixels).
  void beginFrame(const std::vector<InputEvent>& events, const InputFrameContext& context);

  bool key(Key k) const;
  bool keyDown(Key k) const;
  bool keyUp(Key k) const;
  bool anyKey() const;      // a key or mouse button is held
  bool anyKeyDown() const;  // a key or mouse button went down this frame

  bool mouseButton(MouseButton b) const;
  bool mouseButtonDown(MouseButton b) const;
  bool mouseButtonUp(MouseButton b) const;
  Vector2 mousePosition() const { return mousePosition_; }  // pixels, origin bottom-left
  Vector2 mouseDelta() const { return mouseDelta_; }        // pixels this frame, y up
  Vector2 mouseScrollDelta() const { return scroll_; }

  // Named axis at `dt` seconds into the smoothing of this frame (the frame's real duration).
  // Nothing for a name that is neither a built-in axis nor a virtual axis ever set.
  std::optional<float> axis(std::string_view name, float dt) const;
  std::optional<float> axisRaw(std::string_view name, float dt) const;
  // Nothing for a name that is not a built-in button.
  std::optional<ButtonState> button(std::string_view name) const;

  const std::vector<Touch>& touches() const { return touchRecords_; }

  ButtonState virtualButton(std::string_view name) const;
  std::optional<float> virtualAxis(std::string_view name) const;

  // Application events of this frame.
  std::optional<bool> focusChange() const { return focusChange_; }
  bool quitRequested() const { return quitRequested_; }
  bool focused() const { return focused_; }

  // Multiplier on the right stick's part of "Mouse X"/"Mouse Y" (the aim slowdown); 0..1.
  void setStickLookScale(float scale);
  float stickLookScale() const { return stickLookScale_; }

  // Built-in names, for tools and error messages.
  static std::vector<std::string> axisNames();
  static std::vector<std::string> buttonNames();

 private:
  struct TouchSlot {
    Touch touch;
    int64_t device = 0;
    Vector2 previousPosition;
    double lastChange = 0.0;
    bool began = false;     // landed this frame
    bool moved = false;     // moved this frame
    bool endNow = false;    // ends in this frame
    bool endNext = false;   // lifted in the frame it landed: reported as ended next frame
    bool cancel = false;    // the end is a cancel
    bool finished = false;  // its Ended/Canceled record was shown; removed next frame
  };

  void apply(const InputEvent& e, const InputFrameContext& c);
  void setKey(Key k, uint8_t source, bool down);
  void setMouseButton(MouseButton b, uint8_t source, bool down);
  void setControllerButton(ControllerButton b, bool down);
  void setControllerAxis(ControllerAxis a, float value);
  void releaseEverything(const InputFrameContext& c);
  TouchSlot* findActiveTouch(int64_t device);
  void touchDown(int64_t device, Vector2 pos, const InputFrameContext& c);
  void touchMove(int64_t device, Vector2 pos);
  void touchEnd(int64_t device, Vector2 pos, bool cancel, bool hasPosition, const InputFrameContext& c);
  void finishTouches(const InputFrameContext& c);
  float keyboardTarget(int axisIndex) const;

  std::array<DigitalInput, kKeyCount> keys_{};
  std::array<DigitalInput, kMouseButtonCount> mouse_{};
  std::vector<DigitalInput> named_;  // parallel to the named-button table
  Vector2 mousePosition_;
  Vector2 mouseDelta_;
  Vector2 scroll_;

  // Keyboard-smoothed "Horizontal" (0) and "Vertical" (1): value at the end of the previous
  // frame and this frame's target; the value inside the frame follows from the frame's dt.
  std::array<float, 2> settled_{};
  std::array<float, 2> target_{};
  AxisSmoothing smoothing_;

  std::array<float, static_cast<int>(ControllerAxis::Count)> controllerAxes_{};
  std::array<bool, static_cast<int>(ControllerButton::Count)> controllerButtons_{};
  float stickLookScale_ = 1.0f;
  bool rightTriggerHeld_ = false;
  bool leftTriggerHeld_ = false;

  std::vector<TouchSlot> touches_;
  std::vector<Touch> touchRecords_;
  double lastTapTime_ = -1e9;
  Vector2 lastTapPosition_;
  int lastTapCount_ = 0;

  std::map<std::string, DigitalInput, std::less<>> virtualButtons_;
  std::map<std::string, float, std::less<>> virtualAxes_;

  std::optional<bool> focusChange_;
  bool focused_ = true;
  bool quitRequested_ = false;
};

}  // namespace engine
