/*
 * Checks that a run's input can be written to a file and played back with the same result. Most
 * tests drive an InputWorld: input is queued through its InputSystem, step() runs a frame, and the
 * static Input and VirtualInput calls are then read. A recording world is destroyed before its
 * file is read back. Other tests send single events through JSON and back, or offer damaged, empty
 * and missing files and expect a logged error with live input still working.
 */
#include "engine/input/input_recording.h"
#include "engine/core/log.h"
#include "engine/input/virtual_input.h"
#include "input_world.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <unistd.h>
#include <filesystem>
#include <fstream>

namespace engine {
namespace {

using test::InputWorld;

// Gives a test its own folder and removes it with its contents at the end of the scope. Declare it
// before the worlds that use its files, so that it is destroyed after them.
class TempFolder {
 public:
  TempFolder() {
    // The process id separates test programs running side by side, and the counter separates
    // folders made within one process.
    path_ =
        std::filesystem::temp_directory_path() / fmt::format("hollowrun-input-{}-{}", getpid(), counter_++);
    std::filesystem::create_directories(path_);
  }
  ~TempFolder() {
    // The error_code overload reports a failed removal without throwing, since an exception
    // leaving a destructor would end the program.
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  std::string file(const char* name) const { return (path_ / name).string(); }

 private:
  static inline int counter_ = 0;
  std::filesystem::path path_;
};

// Everything game code can read about input this frame, as one line.
std::string describeFrame() {
  // Each group of three flags is held, down, up. Comparing text lets one ASSERT_EQ cover all these
  // readings and print both lines when they differ. Axes are rounded to six decimals, while
  // positions and touch deltas are printed unrounded.
  std::string s;
  for (Key k : {Key::W, Key::A, Key::D, Key::Space, Key::R, Key::LeftShift})
    s += fmt::format("{}:{}{}{} ", keyName(k), Input::getKey(k), Input::getKeyDown(k), Input::getKeyUp(k));
  for (MouseButton b : {MouseButton::Left, MouseButton::Right})
    s += fmt::format("m{}:{}{}{} ", mouseButtonName(b), Input::getMouseButton(b),
                     Input::getMouseButtonDown(b), Input::getMouseButtonUp(b));
  s += fmt::format("pos {} {} ", Input::mousePosition().x, Input::mousePosition().y);
  for (const char* a : {"Horizontal", "Vertical", "Mouse X", "Mouse Y"})
    s += fmt::format("{}={:.6f}/{:.6f} ", a, Input::getAxis(a), Input::getAxisRaw(a));
  for (const char* b : {"Fire1", "Jump"})
    s += fmt::format("{}:{}{}{} ", b, Input::getButton(b), Input::getButtonDown(b), Input::getButtonUp(b));
  for (const Touch& t : Input::touches())
    s += fmt::format("touch{} {} {},{} d{},{} taps{} ", t.fingerId, touchPhaseName(t.phase), t.position.x,
                     t.position.y, t.deltaPosition.x, t.deltaPosition.y, t.tapCount);
  s +=
      fmt::format("vFire:{}{}{} vH={} ", VirtualInput::getButton("Fire"), VirtualInput::getButtonDown("Fire"),
                  VirtualInput::getButtonUp("Fire"), VirtualInput::getAxis("Horizontal"));
  return s;
}

// A run that uses every kind of input, some of it several times in one frame.
void scriptFrame(InputSystem& in, int frame) {
  // Called just before the step of the same number, so what it queues is seen in that frame.
  // Frames without a case queue nothing, which leaves held keys and easing axes to carry on by
  // themselves.
  switch (frame) {
    case 1:
      in.hold(Key::W);
      in.setMousePosition({640, 360});
      break;
    case 3:
      in.hold(Key::D);
      // Two moves in one frame, which add up to (8, -2).
      in.moveMouse(7, -3);
      in.moveMouse(1, 1);
      break;
    case 4:
      in.press(Key::Space);
      in.click(MouseButton::Left);
      break;
    case 6:
      in.release(Key::D);
      in.hold(Key::A);
      in.touch(0, {900, 200}, TouchPhase::Began);
      break;
    case 7:
      in.touch(0, {915, 210}, TouchPhase::Moved);
      VirtualInput::setButtonDown("Fire");
      break;
    case 8:
      in.touch(0, {930, 220}, TouchPhase::Moved);
      VirtualInput::setAxis("Horizontal", 0.4f);
      break;
    case 10:
      in.touch(0, {930, 220}, TouchPhase::Ended);
      VirtualInput::setButtonUp("Fire");
      break;
    case 11:
      // Down and up within one frame: the key is no longer held when the frame is read, so the tap
      // shows in the down and up flags.
      in.handleEvent(InputEvent::keyDown(Key::R));
      in.handleEvent(InputEvent::keyUp(Key::R));
      break;
    case 12:
      in.controllerAxis(ControllerAxis::RightX, 0.8f);
      in.holdMouse(MouseButton::Right);
      break;
    case 14:
      in.controllerAxis(ControllerAxis::RightX, 0.0f);
      in.releaseMouse(MouseButton::Right);
      break;
    case 15:
      // Focus goes while W and A are still held, so the replay has to let go of them in the same
      // frame.
      in.focus(false);
      break;
    case 16:
      in.focus(true);
      in.hold(Key::LeftShift);
      break;
    case 20:
      in.release(Key::W);
      in.release(Key::A);
      in.release(Key::LeftShift);
      break;
    default:
      break;
  }
}

TEST(InputRecording, ReplayReproducesTheRecordedRunFrameByFrame) {
  TempFolder dir;
  std::string file = dir.file("run.jsonl");
  constexpr int kFrames = 25;
  std::vector<std::string> recorded;
  {
    // The inner scope destroys the recording world before the replay world opens its file.
    InputWorld w(test::inputConfig(false, file));
    ASSERT_TRUE(w.input().recording());
    for (int f = 1; f <= kFrames; ++f) {
      scriptFrame(w.input(), f);
      // Every third frame lasts 0.05 s and the others 1/60 s. Keyboard axes ease by frame time, so
      // the replay loop below has to repeat this pattern exactly.
      w.step(f % 3 == 0 ? 0.05f : 1.0f / 60);
      recorded.push_back(describeFrame());
    }
  }
  InputWorld replay(test::inputConfig(false, "", file));
  ASSERT_TRUE(replay.input().replaying());
  for (int f = 1; f <= kFrames; ++f) {
    // Live input during a replay is ignored.
    if (f == 2) replay.input().hold(Key::R);
    // The recorded run first presses Fire in frame 7, so a live press that got through here would
    // change the vFire reading in frame 5.
    if (f == 5) VirtualInput::setButtonDown("Fire");
    replay.step(f % 3 == 0 ? 0.05f : 1.0f / 60);
    // Frames count from 1 and the vector from 0.
    ASSERT_EQ(describeFrame(), recorded[static_cast<size_t>(f - 1)]) << "frame " << f;
  }
}

TEST(InputRecording, EveryKindOfEventSurvivesTheFileFormat) {
  // Among these are fractions a float holds only approximately, a touch id too large for 32 bits,
  // a negative id, a controller index other than 0, and a name whose quotes JSON has to escape.
  const InputEvent events[] = {
      InputEvent::keyDown(Key::F12),
      InputEvent::keyUp(Key::Alpha3),
      InputEvent::mouseMove({0.1f, 719.9f}, {-3.25f, 1e-3f}),
      InputEvent::mouseButtonDown(MouseButton::Middle, {5, 6}),
      InputEvent::mouseButtonUp(MouseButton::Right, {5, 6}),
      InputEvent::mouseWheel({0, -1.5f}),
      InputEvent::touch(InputEventType::TouchDown, 123456789012345, {1.5f, 2.5f}),
      InputEvent::touch(InputEventType::TouchCancel, -4, {1, 2}),
      InputEvent::controllerAxis(ControllerAxis::TriggerLeft, 0.33333334f, 2),
      InputEvent::controllerButton(ControllerButton::DPadRight, true, 2),
      InputEvent::controllerDevice(false, 2),
      InputEvent::virtualButton("Reload \"quoted\" name", true),
      InputEvent::virtualAxis("Vertical", -0.7f),
      InputEvent::of(InputEventType::FocusLost),
      InputEvent::of(InputEventType::Quit),
  };
  for (const InputEvent& e : events) {
    std::string json = inputEventToJson(e);
    SCOPED_TRACE(json);
    std::optional<InputEvent> back = inputEventFromJson(json);
    // Dereferencing an empty optional is undefined, so the test stops here if parsing failed.
    ASSERT_TRUE(back.has_value());
    // Equality is exact, so floats must be written with enough digits to read back as the same
    // value.
    EXPECT_EQ(*back, e);
  }
}

TEST(InputRecording, AFileWithABadLineIsRefusedWholeAndLiveInputStaysWorking) {
  TempFolder dir;
  std::string file = dir.file("damaged.jsonl");
  {
    std::ofstream out(file);
    out << R"({"format":"hollowrun-input","version":2,"mobile":false})"
        << "\n"
        << R"({"frame":1,"events":[{"type":"keyDown","key":"W"}]})"
        << "\n"
        << R"({"frame":2,"events":[{"type":"keyDown","key":"NoSuchKey"}]})"
        << "\n";
  }
  // Capture starts before the world is built, because the file is loaded, and refused, during
  // construction.
  LogCapture log;
  InputWorld w(test::inputConfig(false, "", file));
  EXPECT_FALSE(w.input().replaying());
  EXPECT_EQ(log.countContaining(file + ":3: events[0]"), 1) << "the unknown key, with its line";
  w.input().hold(Key::D);
  w.step();
  // Frame 1 of the file would have pressed W in this very step if the good lines had been kept.
  EXPECT_FALSE(Input::getKey(Key::W)) << "nothing of a refused file is played";
  EXPECT_TRUE(Input::getKey(Key::D));
}

TEST(InputRecording, RecordingsCountYFromTheTopLeftCorner) {
  TempFolder dir;
  std::string file = dir.file("run.jsonl");
  {
    InputWorld w(test::inputConfig(false, file));
    w.input().setMousePosition({100, 700});  // engine pixels: near the top of a 720-pixel screen
    w.step();
  }
  std::ifstream in(file);
  std::string header, line;
  std::getline(in, header);
  // The second line is the first recorded frame. It holds the mouse position as 720 - 700 = 20
  // pixels from the top.
  std::getline(in, line);
  EXPECT_NE(header.find("\"version\":2"), std::string::npos) << header;
  EXPECT_NE(line.find("\"y\":20"), std::string::npos) << line;
  InputWorld replay(test::inputConfig(false, "", file));
  replay.step();
  // Playing the file turns 20 back into 720 - 20 = 700.
  EXPECT_EQ(Input::mousePosition().y, 700.0f);
}

TEST(InputRecording, AReplayFileThatCannotBeReadLeavesLiveInputWorking) {
  TempFolder dir;
  // An empty file, then a frame line with no header before it.
  for (const char* content : {"", "{\"frame\":1,\"events\":[]}\n"}) {
    std::string file = dir.file("bad.jsonl");
    // The temporary stream is closed at the end of this statement, so the content is in the file
    // before the world opens it.
    std::ofstream(file) << content;
    LogCapture log;
    InputWorld w(test::inputConfig(false, "", file));
    EXPECT_FALSE(w.input().replaying());
    EXPECT_EQ(log.countLevel(LogLevel::Error), 1);
    w.input().hold(Key::W);
    w.step();
    EXPECT_TRUE(Input::getKey(Key::W));
  }
  LogCapture log;
  InputWorld missing(test::inputConfig(false, "", dir.file("none.jsonl")));
  EXPECT_FALSE(missing.input().replaying());
  EXPECT_EQ(log.countContaining("cannot read"), 1);
}

}  // namespace
}  // namespace engine

TEST(InputRecording, ADeviceThatTakesNothingIsReportedAtOnce) {
  if (!std::filesystem::exists("/dev/full")) GTEST_SKIP() << "no /dev/full on this system";
  engine::LogCapture log;
  engine::InputRecorder recorder;
  // On Linux /dev/full opens normally and fails writes for lack of space, so open() has to push
  // something out to the device to notice.
  EXPECT_FALSE(recorder.open("/dev/full", false));
  EXPECT_EQ(
      log.count(engine::LogLevel::Error, "Input recording: cannot write /dev/full; this run is not recorded"),
      1);
}
