// Input recordings: every frame's input events written to a file (--record FILE) and read back
// to drive a later run frame by frame (--replay FILE), so a bug report or a bot run can be
// reproduced exactly. The InputSystem owns the recorder and the replay.
//
// Format: JSON lines. The first line is a header,
//   {"format":"hollowrun-input","version":1,"mobile":false}
// then one line per frame that had events, frames ascending, counting from 1:
//   {"frame":12,"events":[{"type":"keyDown","key":"W"},{"type":"mouseMove","x":640,"y":360,
//    "dx":3,"dy":-1}]}
// Positions are pixels, origin bottom-left. Unknown members are ignored; a bad line is skipped
// with a warning naming the file and line.
#pragma once

#include "engine/input/input_event.h"

#include <cstdint>
#include <fstream>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace engine {

// One event as a JSON object text, and back (nothing for an object that is not an event).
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
  // Reads the whole file; false (with an error logged) when it cannot be read or has no header.
  bool load(const std::string& path);
  // Events recorded for `frame`; empty when none.
  const std::vector<InputEvent>& eventsFor(uint64_t frame) const;
  uint64_t lastFrame() const { return frames_.empty() ? 0 : frames_.rbegin()->first; }
  bool recordedMobile() const { return mobile_; }
  size_t eventCount() const;

 private:
  std::map<uint64_t, std::vector<InputEvent>> frames_;
  bool mobile_ = false;
};

}  // namespace engine
