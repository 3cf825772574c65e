// Hand-written input scripts: what each line form plays and when, top-left screen coordinates,
// positions left out, refusal of a script with a mistake (with its line), and the on-screen
// controls following replayed touches.
#include "engine/input/input_script.h"

#include "engine/core/log.h"
#include "engine/input/input_recording.h"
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

// With steps of this length, time t falls in frame t * 60 + 1, which is where the expected frame
// numbers below come from.
constexpr float kFrame = 1.0f / 60;

std::string writeScript(const std::string& body, bool mobile = false) {
  static int counter = 0;
  auto file = std::filesystem::temp_directory_path() /
              fmt::format("hollowrun-script-{}-{}.input", getpid(), counter++);
  // Doubled braces are how fmt writes a literal brace, and the bool prints as true or false, which
  // is valid JSON. The temporary stream is closed at the semicolon, before the path is returned.
  std::ofstream(file) << fmt::format(R"({{"format": "hollowrun-input", "version": 2, "mobile": {}}})", mobile)
                      << "\n"
                      << body;
  return file.string();
}

TEST(InputScript, AScriptWithAMistakeIsRefusedWithItsLineNumberAndWhatWasExpected) {
  // The line counts from 1 with the header included, and expected is a part of the message rather
  // than the whole of it.
  struct Case {
    const char* body;
    int line;
    const char* expected;
  };
  const Case cases[] = {
      {"{\"t\": 1, \"hold\": \"W\"}\n", 2, "expected \"for\": seconds with \"hold\""},
      {"# a comment\n\n{\"t\": 1, \"hold\": \"Wheel\", \"for\": 1}\n", 4, "expected a key name"},
      {"{\"t\": 2, \"press\": \"R\"}\n{\"t\": 1, \"press\": \"R\"}\n", 3, "t 1 comes before t 2"},
      {"{\"frame\": 3, \"hold\": \"W\", \"for\": 1}\n", 2, "needs a time \"t\""},
      {"{\"t\": 1, \"frame\": 3, \"press\": \"R\"}\n", 2, "exactly one of \"frame\""},
      {"{\"t\": 1, \"hodl\": \"W\"}\n", 2, "unknown member \"hodl\""},
      {"{\"t\": 1}\n", 2, "nothing to do"},
      {"{\"t\": 1, \"touch\": [10]}\n", 2, "\"touch\" to be [x, y]"},
      {"{\"t\": -1, \"press\": \"R\"}\n", 2, "0 or more seconds"},
      {"{\"frame\": 1, \"events\": [{\"type\": \"keyDown\", \"key\": \"Nope\"}]}\n", 2, "events[0]"},
      {"{\"frame\": 1, \"events\": [{\"type\": \"touchDown\"}]}\n", 2, "a touch needs \"x\" and \"y\""},
      {"not json\n", 2, "one JSON object"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.body);
    std::string file = writeScript(c.body);
    LogCapture log;
    InputReplay replay;
    EXPECT_FALSE(replay.load(file));
    // Formatting an empty last argument leaves just the "file:line: " prefix to search for. A
    // count of 1 also means that loading stops at one report per script.
    EXPECT_EQ(log.countContaining(fmt::format("{}:{}: {}", file, c.line, "")), 1);
    EXPECT_EQ(log.countContaining(c.expected), 1) << (log.lines().empty() ? "" : log.lines().back().text);
    std::filesystem::remove(file);
  }
  InputScript noHeader = InputScript::parse("{\"t\": 1, \"press\": \"R\"}\n");
  EXPECT_EQ(noHeader.errorLine, 1);
}

TEST(InputScript, TimesFallInTheFrameNearestThemAndHeldKeysLastTheirSpan) {
  std::string file = writeScript(
      "{\"t\": 0.5, \"hold\": \"W\", \"for\": 1.0}\n"
      "{\"t\": 1.0, \"press\": \"F1\"}\n"
      "{\"frame\": 70, \"events\": [{\"type\": \"keyDown\", \"key\": \"R\"}]}\n");
  InputWorld w(test::inputConfig(false, "", file));
  ASSERT_TRUE(w.input().replaying());
  // Each variable keeps the last frame in which its event was seen, so a second press of the same
  // key would show up as a later number.
  int wDown = 0, wUp = 0, f1Down = 0, rDown = 0, held = 0;
  for (int f = 1; f <= 120; ++f) {
    w.step(kFrame);
    if (Input::getKeyDown(Key::W)) wDown = f;
    if (Input::getKeyUp(Key::W)) wUp = f;
    if (Input::getKeyDown(Key::F1)) f1Down = f;
    if (Input::getKeyDown(Key::R)) rDown = f;
    held += Input::getKey(Key::W) ? 1 : 0;
  }
  // Frame n starts at (n - 1) / 60 s: 0.5 s is frame 31, 1.5 s frame 91.
  EXPECT_EQ(wDown, 31);
  EXPECT_EQ(wUp, 91);
  // Held in frames 31 to 90, which is 60 frames; in frame 91 the key already reads as released.
  EXPECT_EQ(held, 60) << "one second of frames";
  // 1.0 s * 60 + 1 = frame 61.
  EXPECT_EQ(f1Down, 61) << "F1 can be sent like any key";
  EXPECT_EQ(rDown, 70);
  std::filesystem::remove(file);
}

TEST(InputScript, PositionsCountFromTheTopLeftAndMayBeLeftOut) {
  std::string file = writeScript(
      "{\"t\": 0, \"mouse\": [100, 20]}\n"
      "{\"frame\": 3, \"events\": [{\"type\": \"mouseButtonDown\", \"button\": \"Left\"}]}\n"
      "{\"frame\": 4, \"events\": [{\"type\": \"mouseMove\", \"dx\": 10, \"dy\": 5}]}\n"
      "{\"frame\": 6, \"touch\": [1200, 700], \"finger\": 3}\n");
  InputWorld w(test::inputConfig(false, "", file));
  w.step(kFrame);
  EXPECT_EQ(Input::mousePosition(), Vector2(100, 700)) << "20 pixels below the top of 720";
  w.step(kFrame);
  // This is frame 3, the one with the click.
  w.step(kFrame);
  EXPECT_TRUE(Input::getMouseButtonDown(MouseButton::Left));
  EXPECT_EQ(Input::mousePosition(), Vector2(100, 700)) << "a click without x/y is where the mouse is";
  w.step(kFrame);
  // The move is given as dx 10, dy 5 from the top, so from the bottom y falls: 700 - 5 = 695.
  EXPECT_EQ(Input::mousePosition(), Vector2(110, 695)) << "dy grows downwards like y";
  w.step(kFrame);
  // Frame 6 brings the touch. The list is checked with ASSERT first because its element 0 is read
  // next.
  w.step(kFrame);
  ASSERT_EQ(Input::touches().size(), 1u);
  // 700 from the top of a 720-pixel screen is 20 from the bottom.
  EXPECT_EQ(Input::touches()[0].position, Vector2(1200, 20));
  std::filesystem::remove(file);
}

TEST(InputScript, OnScreenControlsFollowReplayedTouchesUnlessTheFileDrivesThemItself) {
  // A script of touches alone: the joystick and buttons (which call VirtualInput as the UI
  // sees the touches) still work while it plays.
  std::string touches = writeScript("{\"t\": 0, \"touch\": [100, 600], \"for\": 1}\n", true);
  {
    InputWorld w(test::inputConfig(true, "", touches));
    w.step(kFrame);
    // These calls stand in for the on-screen controls. They are made between steps and show from
    // the next one on.
    VirtualInput::setAxis("Vertical", 1.0f);
    VirtualInput::setButtonDown("Jump");
    w.step(kFrame);
    EXPECT_EQ(VirtualInput::getAxis("Vertical"), 1.0f);
    EXPECT_TRUE(VirtualInput::getButton("Jump"));
    w.input().hold(Key::W);  // other live input is still ignored
    w.step(kFrame);
    EXPECT_FALSE(Input::getKey(Key::W));
  }
  // A file that presses Jump itself keeps it: the controls' own Jump would press it twice.
  std::string buttons = writeScript("{\"t\": 0.5, \"button\": \"Jump\", \"for\": 0.5}\n", true);
  {
    InputWorld w(test::inputConfig(true, "", buttons));
    w.step(kFrame);
    // The same call as above, but ignored here because the script contains a Jump button of its
    // own.
    VirtualInput::setButtonDown("Jump");
    w.step(kFrame);
    EXPECT_FALSE(VirtualInput::getButton("Jump"));
    int down = 0;
    // Two steps have already run, so the loop goes on from frame 3 to keep f equal to the frame
    // number.
    for (int f = 3; f <= 60; ++f) {
      w.step(kFrame);
      if (VirtualInput::getButtonDown("Jump")) down = f;
    }
    // 0.5 s * 60 + 1 = frame 31, the script's own press.
    EXPECT_EQ(down, 31);
  }
  std::filesystem::remove(touches);
  std::filesystem::remove(buttons);
}

TEST(InputScript, TheCheckedInExampleScriptsAreValid) {
  // The path is relative, so the test has to run from the folder that contains assets/replays.
  for (const char* name : {"walk_forward_2s.input", "mobile_joystick_walk.input", "walk_and_shoot.input"}) {
    SCOPED_TRACE(name);
    InputReplay replay;
    EXPECT_TRUE(replay.load((std::filesystem::path("assets/replays") / name).string()));
    // A script of nothing but a header or comments could load and still play nothing.
    EXPECT_GT(replay.eventCount(), 0u);
  }
}

}  // namespace
}  // namespace engine
