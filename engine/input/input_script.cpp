/*
 * Turns the text of an input file into events filed by frame number or by time. InputScript::parse
 * splits the text, checks the header, then hands each further object to one Reader, which
 * validates it and expands shorthands such as "hold" or "touch" into plain events. The Reader
 * keeps the last frame, last time and finger positions across lines, so lines must be fed in file
 * order and after the header's version is stored. A mistake is thrown as a LineError, and parse
 * turns it into a refusal that drops every event read so far. The timed events are sorted at the
 * end, since a long hold can finish after later lines begin.
 */
#include "engine/input/input_script.h"

#include "engine/input/input_recording.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <set>
#include <unordered_map>

namespace engine {
namespace {

using nlohmann::json;

// Shown in two error messages. The set of accepted names in Reader::line is a separate list, so a
// new member has to be added to both.
constexpr const char* kLineMembers =
    "\"frame\" or \"t\", then \"events\", \"hold\", \"press\", \"click\", \"mouse\", \"touch\" or "
    "\"button\" (with \"for\", \"x\", \"y\", \"finger\", \"to\", \"dragFor\")";
// Drags are written as a move every 1/60 s; a faster frame rate sees the same path.
constexpr double kDragStep = 1.0 / 60.0;

// Carries only the reason; parse adds the line number. It does not derive from std::exception and
// needs its own catch.
struct LineError {
  std::string what;
};

// Writes straight into the script while reading, so a line that fails halfway may already have
// added events. That is harmless because parse clears both containers when it refuses.
class Reader {
 public:
  explicit Reader(InputScript& out) : out_(out) {}

  // Several actions may share a line, such as a "hold" and a "touch"; they start together and use
  // the same "for" span.
  void line(const json& j, int lineNo) {
    static const std::set<std::string> kKnown = {"frame", "t",     "events", "hold",   "press",
                                                 "click", "mouse", "touch",  "button", "for",
                                                 "x",     "y",     "finger", "to",     "dragFor"};
    // Unknown members are an error so that a misspelt one is reported instead of silently ignored.
    for (const auto& [key, value] : j.items()) {
      if (!kKnown.contains(key))
        throw LineError{fmt::format("unknown member \"{}\"; expected {}", key, kLineMembers)};
    }
    const bool hasFrame = j.contains("frame"), hasTime = j.contains("t");
    // Equal flags mean both or neither were given, and either case is refused.
    if (hasFrame == hasTime)
      throw LineError{"expected exactly one of \"frame\": N (from 1) or \"t\": seconds"};
    if (hasFrame) {
      const json& f = j["frame"];
      // Only a non-negative integer literal counts as unsigned here, so -1 and 12.0 are both
      // refused.
      if (!f.is_number_unsigned() || f.get<uint64_t>() == 0)
        throw LineError{"expected \"frame\" to be a whole number from 1"};
      frame_ = f.get<uint64_t>();
      // Frames must strictly rise, so one frame cannot be spread over two lines. Times are tracked
      // separately and may repeat, and lines of both kinds may be mixed.
      if (frame_ <= lastFrame_)
        throw LineError{fmt::format("frame {} does not follow frame {}", frame_, lastFrame_)};
      lastFrame_ = frame_;
      // An empty time_ is what sends events to the frame map in add; a value left from an earlier
      // "t" line would misfile them.
      time_.reset();
    } else {
      double t = number(j, "t");
      if (t < 0) throw LineError{"expected \"t\" to be 0 or more seconds"};
      if (t < lastTime_)
        throw LineError{fmt::format("t {} comes before t {} of an earlier line", t, lastTime_)};
      lastTime_ = t;
      time_ = t;
    }
    const double span = j.contains("for") ? number(j, "for") : 0.0;
    if (span < 0) throw LineError{"expected \"for\" to be 0 or more seconds"};
    // With "for" refused here, a frame line has a span of zero, so its presses and releases all
    // land in that one frame.
    if (j.contains("for") && !time_)
      throw LineError{"\"for\" counts seconds and needs a time \"t\" instead of \"frame\""};

    int actions = 0;
    if (j.contains("events")) {
      ++actions;
      const json& list = j["events"];
      if (!list.is_array()) throw LineError{"expected \"events\" to be an array of events"};
      for (size_t i = 0; i < list.size(); ++i) event(list[i], i);
    }
    if (j.contains("hold") || j.contains("press")) {
      if (j.contains("hold") && j.contains("press"))
        throw LineError{"expected one of \"hold\" or \"press\", not both"};
      ++actions;
      const bool hold = j.contains("hold");
      const json& k = j[hold ? "hold" : "press"];
      auto key = k.is_string() ? keyFromName(k.get<std::string>()) : std::nullopt;
      if (!key || *key == Key::None)
        throw LineError{fmt::format("expected a key name (\"W\", \"Space\", \"Alpha1\", \"F1\"...) in \"{}\"",
                                    hold ? "hold" : "press")};
      if (hold && !j.contains("for")) throw LineError{"expected \"for\": seconds with \"hold\""};
      add(0, InputEvent::keyDown(*key));
      // For "press" the release has the same time as the press. The input state records both
      // edges, so a key that is down for no time is still noticed.
      add(hold ? span : 0, InputEvent::keyUp(*key));
    }
    if (j.contains("click")) {
      ++actions;
      const json& b = j["click"];
      auto button = b.is_string() ? mouseButtonFromName(b.get<std::string>()) : std::nullopt;
      if (!button) throw LineError{"expected \"click\" to be \"Left\", \"Right\" or \"Middle\""};
      Vector2 at = optionalPoint(j);
      add(0, InputEvent::mouseButtonDown(*button, at, space()));
      add(span, InputEvent::mouseButtonUp(*button, at, space()));
    } else if (j.contains("x") || j.contains("y")) {
      throw LineError{"\"x\" and \"y\" belong to \"click\"; use \"mouse\": [x, y] to move the mouse"};
    }
    if (j.contains("mouse")) {
      ++actions;
      Vector2 to = point(j["mouse"], "mouse");
      InputEvent e = InputEvent::mouseMove(to, {}, space());
      e.delta = {std::numeric_limits<float>::quiet_NaN(), 0};  // filled in from the last position
      add(0, e);
    }
    if (j.contains("touch")) {
      ++actions;
      Vector2 from = point(j["touch"], "touch");
      int64_t finger = 0;
      if (j.contains("finger")) {
        if (!j["finger"].is_number_integer()) throw LineError{"expected \"finger\" to be a whole number"};
        finger = j["finger"].get<int64_t>();
      }
      add(0, InputEvent::touch(InputEventType::TouchDown, finger, from, space()));
      // Follows the drag so that the finger lifts where it ended up, or where it landed when there
      // is no "to".
      Vector2 last = from;
      if (j.contains("to")) {
        Vector2 to = point(j["to"], "to");
        // With "for" 1 and "dragFor" 0.5 the finger arrives after half a second, rests there, and
        // lifts at one second.
        const double drag = j.contains("dragFor") ? number(j, "dragFor") : span;
        if (drag < 0 || drag > span) throw LineError{"expected \"dragFor\" between 0 and \"for\" seconds"};
        // Rounded up so that no step is longer than kDragStep: a drag of 0.11 s is 6.6 steps and
        // becomes 7. A drag of zero still gets one step, which puts the finger at its destination.
        const int steps = std::max(1, static_cast<int>(std::ceil(drag / kDragStep)));
        for (int i = 1; i <= steps; ++i) {
          float a = static_cast<float>(i) / static_cast<float>(steps);
          last = from + (to - from) * a;
          add(drag * a, InputEvent::touch(InputEventType::TouchMove, finger, last, space()));
        }
      } else if (j.contains("dragFor")) {
        throw LineError{"\"dragFor\" belongs to a \"touch\" with \"to\""};
      }
      add(span, InputEvent::touch(InputEventType::TouchUp, finger, last, space()));
    } else if (j.contains("finger") || j.contains("to") || j.contains("dragFor")) {
      throw LineError{"\"finger\", \"to\" and \"dragFor\" belong to \"touch\""};
    }
    if (j.contains("button")) {
      ++actions;
      const json& n = j["button"];
      if (!n.is_string() || n.get<std::string>().empty())
        throw LineError{"expected \"button\" to be a virtual button's name (\"Fire\", \"Jump\"...)"};
      add(0, InputEvent::virtualButton(n.get<std::string>(), true));
      add(span, InputEvent::virtualButton(n.get<std::string>(), false));
    }
    // Catches lines holding only a time, or only modifiers such as "for".
    if (actions == 0) throw LineError{fmt::format("nothing to do; expected {}", kLineMembers)};
  }

 private:
  // Version 1 positions are tagged Pixels and later ones WindowPixels; the conversion is left to
  // whoever reads the tag.
  PointSpace space() const { return out_.version >= 2 ? PointSpace::WindowPixels : PointSpace::Pixels; }

  // The member must exist: operator[] on a const json does not handle a missing key, so callers
  // test contains first.
  static double number(const json& j, const char* key) {
    const json& v = j[key];
    if (!v.is_number() || !std::isfinite(v.get<double>()))
      throw LineError{fmt::format("expected \"{}\" to be a number", key)};
    return v.get<double>();
  }

  static Vector2 point(const json& v, const char* key) {
    if (!v.is_array() || v.size() != 2 || !v[0].is_number() || !v[1].is_number() ||
        !std::isfinite(v[0].get<double>()) || !std::isfinite(v[1].get<double>()))
      throw LineError{fmt::format("expected \"{}\" to be [x, y] in pixels from the top-left corner", key)};
    return {v[0].get<float>(), v[1].get<float>()};
  }

  static Vector2 optionalPoint(const json& j) {
    if (!j.contains("x") && !j.contains("y")) return omitted();
    if (!j.contains("x") || !j.contains("y")) throw LineError{"expected both \"x\" and \"y\", or neither"};
    return {static_cast<float>(number(j, "x")), static_cast<float>(number(j, "y"))};
  }

  // NaN marks a missing position because any finite pair, zero and negatives included, could be a
  // real point. inputPositionOmitted tests for it.
  static Vector2 omitted() {
    return {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::quiet_NaN()};
  }

  // Goes through inputEventFromJson so that recorded events have a single parser. Position space,
  // missing points and the direction of y are then adjusted for the file's version.
  void event(const json& ej, size_t index) {
    std::string why;
    std::optional<InputEvent> e = inputEventFromJson(ej.dump(), &why);
    if (!e) throw LineError{fmt::format("events[{}]: {}", index, why)};
    const bool positioned = inputEventHasPosition(e->type);
    const bool hasPoint = ej.contains("x") && ej.contains("y");
    if (positioned && (ej.contains("x") != ej.contains("y")))
      throw LineError{fmt::format("events[{}]: expected both \"x\" and \"y\", or neither", index)};
    if (positioned) {
      e->space = space();
      if (isTouchEvent(e->type)) {
        // A lift or cancel may leave out its point and takes the finger's last one: down at 100,
        // 200 and then a bare up lifts at 100, 200. Landing and moving must say where. fingers_ is
        // filled only by events listed this way.
        if (!hasPoint) {
          auto last = fingers_.find(e->device);
          if (e->type == InputEventType::TouchDown || e->type == InputEventType::TouchMove ||
              last == fingers_.end())
            throw LineError{fmt::format("events[{}]: a touch needs \"x\" and \"y\"", index)};
          e->position = last->second;
        }
        fingers_[e->device] = e->position;
      } else if (!hasPoint) {
        e->position = omitted();
      }
    }
    // Version 2 counts y downwards, the engine upwards; a move's y delta flips with it.
    if (out_.version >= 2 && e->type == InputEventType::MouseMove) e->delta.y = -e->delta.y;
    add(0, std::move(*e));
  }

  // Turns an offset into an absolute time: a line at t 2 with "for" 1.5 puts its release at 3.5. A
  // frame line ignores the offset, which is zero there.
  void add(double after, InputEvent e) {
    if (time_)
      out_.timed.push_back({*time_ + after, std::move(e)});
    else
      out_.frames[frame_].push_back(std::move(e));
  }

  InputScript& out_;
  uint64_t frame_ = 0;
  uint64_t lastFrame_ = 0;
  double lastTime_ = 0.0;
  std::optional<double> time_;
  std::unordered_map<int64_t, Vector2> fingers_;
};

}  // namespace

bool inputPositionOmitted(const InputEvent& e) {
  return inputEventHasPosition(e.type) && (std::isnan(e.position.x) || std::isnan(e.position.y));
}

size_t InputScript::eventCount() const {
  size_t n = timed.size();
  for (const auto& [f, list] : frames) n += list.size();
  return n;
}

InputScript InputScript::parse(std::string_view text) {
  InputScript s;
  // Returns a copy holding the error and no events, so nothing of a refused file can be played.
  // The line number is kept both in the text and on its own.
  auto refuse = [&](int line, std::string why) {
    s.error = fmt::format("{}: {}", line, why);
    s.errorLine = line;
    s.frames.clear();
    s.timed.clear();
    return s;
  };
  Reader reader(s);
  bool header = false;
  int lineNo = 0;
  size_t pos = 0;
  while (pos <= text.size()) {
    size_t end = text.find('\n', pos);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(pos, end - pos);
    pos = end + 1;
    // Blank and comment lines count too, so the reported number matches what an editor shows.
    ++lineNo;
    // Treating the carriage return as a blank lets files with Windows line endings through.
    size_t first = line.find_first_not_of(" \t\r");
    if (first == std::string_view::npos || line[first] == '#') {
      if (end == text.size()) break;
      continue;
    }
    json j = json::parse(line, nullptr, false);
    if (j.is_discarded() || !j.is_object()) return refuse(lineNo, "expected one JSON object on the line");
    // The header is the first line that is neither blank nor a comment, so comments may stand
    // above it.
    if (!header) {
      auto format = j.find("format");
      if (format == j.end() || !format->is_string() || format->get<std::string>() != kFormat)
        return refuse(lineNo, fmt::format("expected the header {{\"format\": \"{}\", \"version\": {}}}",
                                          kFormat, kVersion));
      auto version = j.find("version");
      if (version == j.end() || !version->is_number_integer() || version->get<int>() < 1 ||
          version->get<int>() > kVersion)
        return refuse(lineNo, fmt::format("expected \"version\" 1 or {}", kVersion));
      s.version = version->get<int>();
      auto mobile = j.find("mobile");
      // A missing or non-boolean "mobile" reads as false and is not an error.
      s.mobile = mobile != j.end() && mobile->is_boolean() && mobile->get<bool>();
      header = true;
    } else {
      try {
        reader.line(j, lineNo);
      } catch (const LineError& e) {
        return refuse(lineNo, e.what);
      } catch (const json::exception& e) {
        return refuse(lineNo, e.what());
      }
    }
    if (end == text.size()) break;
  }
  if (!header)
    return refuse(1, fmt::format("the file is empty; expected the header {{\"format\": \"{}\"}}", kFormat));
  // A hold from 0 to 2 is stored before a press at 1 on the next line, so file order is not time
  // order. The sort must be stable: a press and release with equal times would otherwise be free
  // to swap and leave the key down.
  std::stable_sort(s.timed.begin(), s.timed.end(),
                   [](const TimedInputEvent& a, const TimedInputEvent& b) { return a.time < b.time; });
  return s;
}

}  // namespace engine
