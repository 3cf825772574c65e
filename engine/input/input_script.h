// InputScript: the reader of input files — recordings the game writes (--record) and scripts a
// tester writes by hand — into the events a replay feeds to the input system (--replay).
// InputReplay calls it once when a replay starts; the application calls it before the run, so
// a script with a mistake is refused with its line number before anything is played.
//
// One JSON object per line. Line 1 is the header {"format":"hollowrun-input","version":2,
// "mobile":false}; blank lines and lines starting with '#' are skipped. Every other line says
// when, then what:
//   when: "frame": N (1 = the first frame) or "t": seconds of unscaled game time since the start
//   what: "events": [...]           events as the recorder writes them (docs/tools.md lists them)
//         "hold": "W", "for": 2.0   a key held for a span (seconds; needs "t")
//         "press": "F1"             a key pressed and released in one frame
//         "click": "Left"           a mouse button, at "x"/"y" when given; "for" holds it
//         "mouse": [x, y]           the mouse moves to a point
//         "touch": [x, y]           a finger ("finger": 0) lands there; "for" keeps it down,
//                                   "to": [x, y] drags it there over that span (or over the
//                                   first "dragFor" seconds of it)
//         "button": "Jump"          a virtual (on-screen) button; "for" holds it
// Positions are screen pixels from the top-left corner, y growing downwards, in version 2 (and
// what the recorder writes); version 1 files counted y from the bottom and are still read so.
// Mouse positions may be left out: the event happens where the mouse is.
#pragma once

#include "engine/input/input_event.h"

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// An event due at a time (seconds of unscaled time) rather than at a frame.
struct TimedInputEvent {
  double time = 0.0;
  InputEvent event;
};

struct InputScript {
  static constexpr const char* kFormat = "hollowrun-input";
  static constexpr int kVersion = 2;  // top-left positions

  bool mobile = false;
  int version = kVersion;
  std::map<uint64_t, std::vector<InputEvent>> frames;  // by frame number
  std::vector<TimedInputEvent> timed;                  // sorted by time, file order kept on ties
  // Set when the file was refused: "LINE: what was expected" (the first mistake).
  std::string error;
  int errorLine = 0;

  bool ok() const { return error.empty(); }
  size_t eventCount() const;

  // Reads a whole file's text; `ok()` is false on the first mistake.
  static InputScript parse(std::string_view text);
};

// A mouse or touch position the script left out; the input system puts in the current one.
bool inputPositionOmitted(const InputEvent& event);

}  // namespace engine
