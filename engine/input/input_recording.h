// Input recordings: every frame's input events written to a file (--record FILE) and read back
// to drive a later run frame by frame (--replay FILE), so a bug report or a bot run can be
// reproduced exactly. The InputSystem owns the recorder and the replay.
//
// Format: JSON lines. The first line is a header,
//   {"format":"hollowrun-input","version":2,"mobile":false}
// then one line per frame that had events, frames ascending, counting from 1:
//   {"frame":12,"events":[{"type":"keyDown","key":"W"},{"type":"mouseMove","x":640,"y":360,
//    "dx":3,"dy":1}]}
// Positions are screen pixels from the top-left corner, y (and a move's dy) growing downwards.
// A replay also reads hand-written scripts (times in seconds, held keys, touches: see
// input_script.h); a file with a mistake is refused as a whole, naming the line.
#pragma once

#include "engine/input/input_event.h"
#include "engine/input/input_script.h"

#include <cstdint>
#include <fstream>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace engine {

// One event as a JSON object text, and back (nothing for an object that is not an event). These
// keep the engine's own form (positions as stored in the event); the file converts around them.
std::string inputEventToJson(const InputEvent& event);
std::optional<InputEvent> inputEventFromJson(std::string_view json, std::string* error = nullptr);

class InputRecorder {
 public:
  // Creates or truncates `path`; false (with an error logged) when it cannot be written.
  bool open(const std::string& path, bool mobile);
  bool isOpen() const { return out_.is_open(); }
  // Writes the frame's line (nothing for a frame without events) and flushes it, so a crash
  // keeps everything up to the frame before.
  void writeFrame(uint64_t frame, const std::vector<InputEvent>& events);
  void close();

 private:
  std::ofstream out_;
  std::string path_;
};

class InputReplay {
 public:
  // Reads the whole file; false (with an error naming the file and line logged) when it cannot
  // be read or any line has a mistake: nothing of a broken script is played.
  bool load(const std::string& path);
  // The events of frame `frame`, then the timed events due by `time` (seconds of unscaled
  // time) that were not taken yet. Called once per frame, frames ascending.
  std::vector<InputEvent> take(uint64_t frame, double time);
  // Last frame with frame-numbered events, and whether every event has been taken.
  uint64_t lastFrame() const { return script_.frames.empty() ? 0 : script_.frames.rbegin()->first; }
  bool finished(uint64_t frame) const { return frame >= lastFrame() && nextTimed_ >= script_.timed.size(); }
  bool recordedMobile() const { return script_.mobile; }
  size_t eventCount() const { return script_.eventCount(); }
  // Names of the virtual buttons and axes the file drives itself. The on-screen controls keep
  // driving every other name during a replay, so replayed touches move the joystick and press
  // the buttons as live fingers do, while a recording's own presses are not doubled.
  const std::set<std::string, std::less<>>& drivenVirtualNames() const { return virtualNames_; }

 private:
  InputScript script_;
  size_t nextTimed_ = 0;
  std::set<std::string, std::less<>> virtualNames_;
};

}  // namespace engine
