/*
 * Writes a run's input events to a file as one JSON object per line, and plays a loaded script
 * back frame by frame. The recorder puts a header line first, then one line for each frame that
 * had events, and stops at the first write error. The replay loads a whole script up front and
 * then hands out events by frame number and by time. toJson and fromJson convert a single event
 * and must agree on field names.
 */
#include "engine/input/input_recording.h"

#include "engine/core/log.h"
#include "engine/platform/screen.h"

#include <nlohmann/json.hpp>

#include <cmath>

namespace engine {
namespace {

using nlohmann::json;

constexpr const char* kFormat = InputScript::kFormat;
constexpr int kVersion = InputScript::kVersion;

// Writes only the fields that the event's type uses. The point space is not written, so positions
// must already be in pixels.
json toJson(const InputEvent& e) {
  json j;
  j["type"] = inputEventTypeName(e.type);
  switch (e.type) {
    case InputEventType::KeyDown:
    case InputEventType::KeyUp:
      j["key"] = std::string(keyName(e.key));
      break;
    case InputEventType::MouseButtonDown:
    case InputEventType::MouseButtonUp:
      j["button"] = std::string(mouseButtonName(e.mouseButton));
      break;
    case InputEventType::ControllerAxis:
      j["axis"] = controllerAxisName(e.axis);
      j["value"] = e.value;
      j["device"] = e.device;
      break;
    case InputEventType::ControllerButtonDown:
    case InputEventType::ControllerButtonUp:
      j["button"] = controllerButtonName(e.button);
      j["device"] = e.device;
      break;
    case InputEventType::ControllerAdded:
    case InputEventType::ControllerRemoved:
      j["device"] = e.device;
      break;
    case InputEventType::VirtualButtonDown:
    case InputEventType::VirtualButtonUp:
      j["name"] = e.name;
      break;
    case InputEventType::VirtualAxis:
      j["name"] = e.name;
      j["value"] = e.value;
      break;
    default:
      break;
  }
  if (inputEventHasPosition(e.type)) {
    j["x"] = e.position.x;
    j["y"] = e.position.y;
  }
  if (isTouchEvent(e.type)) j["finger"] = e.device;
  if (e.type == InputEventType::MouseMove || e.type == InputEventType::MouseWheel) {
    j["dx"] = e.delta.x;
    j["dy"] = e.delta.y;
  }
  return j;
}

// Turns one JSON object into an event, or returns nothing and puts the reason in `error`. Names
// are required where the type needs them, while absent numbers read as 0.
std::optional<InputEvent> fromJson(const json& j, std::string& error) {
  auto fail = [&](std::string why) -> std::optional<InputEvent> {
    error = std::move(why);
    return std::nullopt;
  };
  if (!j.is_object()) return fail("an event must be a JSON object");
  auto str = [&](const char* key) -> std::optional<std::string> {
    auto it = j.find(key);
    if (it == j.end() || !it->is_string()) return std::nullopt;
    return it->get<std::string>();
  };
  // An absent field gives the fallback, but one that is present with a wrong type gives nullopt,
  // so the caller can tell the two apart. Finiteness is tested on the float because a double such
  // as 1e300 does not fit in one.
  auto num = [&](const char* key, float fallback) -> std::optional<float> {
    auto it = j.find(key);
    if (it == j.end()) return fallback;
    if (!it->is_number()) return std::nullopt;
    float v = it->get<float>();
    if (!std::isfinite(v)) return std::nullopt;
    return v;
  };
  // A number written as 1.0 counts as floating point in the JSON library and is refused; an absent
  // id reads as 0.
  auto integer = [&](const char* key) -> std::optional<int64_t> {
    auto it = j.find(key);
    if (it == j.end()) return 0;
    if (!it->is_number_integer()) return std::nullopt;
    return it->get<int64_t>();
  };

  InputEvent e;
  auto type = str("type");
  if (!type || !inputEventTypeFromName(*type, e.type)) return fail("\"type\" is not an event type");
  switch (e.type) {
    case InputEventType::KeyDown:
    case InputEventType::KeyUp: {
      auto k = str("key");
      auto key = k ? keyFromName(*k) : std::nullopt;
      if (!key) return fail("\"key\" is not a key name");
      e.key = *key;
      break;
    }
    case InputEventType::MouseButtonDown:
    case InputEventType::MouseButtonUp: {
      auto b = str("button");
      auto button = b ? mouseButtonFromName(*b) : std::nullopt;
      if (!button) return fail("\"button\" is not Left, Right or Middle");
      e.mouseButton = *button;
      break;
    }
    case InputEventType::ControllerAxis: {
      auto a = str("axis");
      if (!a || !controllerAxisFromName(*a, e.axis)) return fail("\"axis\" is not a controller axis");
      break;
    }
    case InputEventType::ControllerButtonDown:
    case InputEventType::ControllerButtonUp: {
      auto b = str("button");
      if (!b || !controllerButtonFromName(*b, e.button)) return fail("\"button\" is not a controller button");
      break;
    }
    case InputEventType::VirtualButtonDown:
    case InputEventType::VirtualButtonUp:
    case InputEventType::VirtualAxis: {
      auto n = str("name");
      if (!n || n->empty()) return fail("\"name\" must be a non-empty string");
      e.name = *n;
      break;
    }
    default:
      break;
  }
  // These are read for every event type, so a malformed "dx" rejects even a key event.
  auto x = num("x", 0), y = num("y", 0), dx = num("dx", 0), dy = num("dy", 0), value = num("value", 0);
  if (!x || !y || !dx || !dy || !value) return fail("a coordinate or value is not a finite number");
  e.position = {*x, *y};
  e.delta = {*dx, *dy};
  e.value = *value;
  auto device = integer(isTouchEvent(e.type) ? "finger" : "device");
  if (!device) return fail("\"finger\"/\"device\" must be an integer");
  e.device = *device;
  e.space = PointSpace::Pixels;
  return e;
}

}  // namespace

std::string inputEventToJson(const InputEvent& event) { return toJson(event).dump(); }

std::optional<InputEvent> inputEventFromJson(std::string_view text, std::string* error) {
  // The last argument turns parse exceptions off, and bad text gives a discarded value instead.
  // The catch below covers exceptions thrown while the fields are read.
  json j = json::parse(text, nullptr, false);
  std::string why = "not valid JSON";
  std::optional<InputEvent> e;
  try {
    if (!j.is_discarded()) e = fromJson(j, why);
  } catch (const json::exception& ex) {
    why = ex.what();
  }
  if (!e && error) *error = why;
  return e;
}

bool InputRecorder::open(const std::string& path, bool mobile) {
  // Opening a file stream that is already open fails, so an earlier recording is ended first.
  close();
  out_.open(path, std::ios::out | std::ios::trunc);
  if (!out_) {
    Log::error("Input recording: cannot write {}; this run is not recorded", path);
    return false;
  }
  path_ = path;
  json header = {{"format", kFormat}, {"version", kVersion}, {"mobile", mobile}};
  out_ << header.dump() << '\n';
  // Output is buffered, so without this flush a failed header write would not show in the check
  // below.
  out_.flush();
  // A device that opens but takes nothing (a full disk, /dev/full) says so now, not never.
  if (!out_) {
    Log::error("Input recording: cannot write {}; this run is not recorded", path);
    out_.close();
    return false;
  }
  return true;
}

void InputRecorder::writeFrame(uint64_t frame, const std::vector<InputEvent>& events) {
  // Safe to call every frame: without an open file it does nothing, and frames without events
  // leave no line.
  if (!out_.is_open() || events.empty()) return;
  json line;
  line["frame"] = frame;
  json list = json::array();
  const auto height = static_cast<float>(Screen::height());
  // Each event is copied, so the flip does not reach the caller's list. On a screen 720 high, y
  // 700 is written as 20.
  for (InputEvent e : events) {
    // The engine counts y upwards; the file counts it downwards from the top-left corner.
    if (inputEventHasPosition(e.type)) e.position.y = height - e.position.y;
    // Wheel deltas keep their sign, since they are scroll amounts and not distances on the screen.
    if (e.type == InputEventType::MouseMove) e.delta.y = -e.delta.y;
    list.push_back(toJson(e));
  }
  line["events"] = std::move(list);
  out_ << line.dump() << '\n';
  // Flushing each line hands it over before the next frame and lets a write error be noticed at
  // the frame that caused it.
  out_.flush();
  if (!out_) {
    Log::error("Input recording: writing {} failed at frame {}; recording stopped", path_, frame);
    // Once closed, later calls return at the top, so the failure is logged once.
    out_.close();
  }
}

void InputRecorder::close() {
  if (out_.is_open()) out_.close();
}

bool InputReplay::load(const std::string& path) {
  // Cleared before anything can fail, so an unsuccessful load leaves an empty replay and not the
  // previous script.
  script_ = {};
  nextTimed_ = 0;
  virtualNames_.clear();
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    Log::error("Input replay: cannot read {}", path);
    return false;
  }
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  InputScript script = InputScript::parse(text);
  if (!script.ok()) {
    Log::error("Input replay: {}:{}; nothing of it is played", path, script.error);
    return false;
  }
  script_ = std::move(script);
  // Gathers the name of every virtual button and axis the script uses, from both the per-frame and
  // the timed events.
  auto note = [&](const InputEvent& e) {
    if (e.type == InputEventType::VirtualButtonDown || e.type == InputEventType::VirtualButtonUp ||
        e.type == InputEventType::VirtualAxis)
      virtualNames_.insert(e.name);
  };
  for (const auto& [frame, list] : script_.frames)
    for (const InputEvent& e : list) note(e);
  for (const TimedInputEvent& t : script_.timed) note(t.event);
  return true;
}

std::vector<InputEvent> InputReplay::take(uint64_t frame, double time) {
  std::vector<InputEvent> out;
  // Frame events are copied and stay in the script, so asking for the same frame again returns
  // them again. They come before the timed ones.
  if (auto it = script_.frames.find(frame); it != script_.frames.end()) out = it->second;
  // Relies on timed events being in ascending time, as it stops at the first later one. With times
  // 0.5, 1.0 and 2.0, a call at 1.2 returns the first two and the next call resumes at 2.0; each
  // is handed out once per load.
  while (nextTimed_ < script_.timed.size() && script_.timed[nextTimed_].time <= time)
    out.push_back(script_.timed[nextTimed_++].event);
  return out;
}

}  // namespace engine
