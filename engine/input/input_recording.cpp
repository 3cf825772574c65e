#include "engine/input/input_recording.h"

#include "engine/core/log.h"

#include <nlohmann/json.hpp>

#include <cmath>

namespace engine {
namespace {

using nlohmann::json;

constexpr const char* kFormat = "hollowrun-input";
constexpr int kVersion = 1;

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
  auto num = [&](const char* key, float fallback) -> std::optional<float> {
    auto it = j.find(key);
    if (it == j.end()) return fallback;
    if (!it->is_number()) return std::nullopt;
    float v = it->get<float>();
    if (!std::isfinite(v)) return std::nullopt;
    return v;
  };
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
      if (!b || !controllerButtonFromName(*b, e.button))
        return fail("\"button\" is not a controller button");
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
  auto x = num("x", 0), y = num("y", 0), dx = num("dx", 0), dy = num("dy", 0),
       value = num("value", 0);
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
  close();
  out_.open(path, std::ios::out | std::ios::trunc);
  if (!out_) {
    Log::error("Input recording: cannot write {}; this run is not recorded", path);
    return false;
  }
  path_ = path;
  json header = {{"format", kFormat}, {"version", kVersion}, {"mobile", mobile}};
  out_ << header.dump() << '\n';
  out_.flush();
  return true;
}

void InputRecorder::writeFrame(uint64_t frame, const std::vector<InputEvent>& events) {
  if (!out_.is_open() || events.empty()) return;
  json line;
  line["frame"] = frame;
  json list = json::array();
  for (const InputEvent& e : events) list.push_back(toJson(e));
  line["events"] = std::move(list);
  out_ << line.dump() << '\n';
  out_.flush();
  if (!out_) {
    Log::error("Input recording: writing {} failed at frame {}; recording stopped", path_, frame);
    out_.close();
  }
}

void InputRecorder::close() {
  if (out_.is_open()) out_.close();
}

bool InputReplay::load(const std::string& path) {
  frames_.clear();
  std::ifstream in(path);
  if (!in) {
    Log::error("Input replay: cannot read {}", path);
    return false;
  }
  std::string line;
  if (!std::getline(in, line)) {
    Log::error("Input replay: {} is empty", path);
    return false;
  }
  json header = json::parse(line, nullptr, false);
  auto member = [&](const char* key) {
    return header.is_object() && header.contains(key) ? header[key] : json();
  };
  json format = member("format");
  if (!format.is_string() || format.get<std::string>() != kFormat) {
    Log::error("Input replay: {} is not an input recording (line 1 has no \"format\": \"{}\")",
               path, kFormat);
    return false;
  }
  json version = member("version");
  if (version != json(kVersion))
    Log::warning("Input replay: {} has version {}; this build reads version {}", path,
                 version.dump(), kVersion);
  json mobile = member("mobile");
  mobile_ = mobile.is_boolean() && mobile.get<bool>();

  uint64_t previous = 0;
  for (int lineNo = 2; std::getline(in, line); ++lineNo) {
    if (line.empty()) continue;
    json j = json::parse(line, nullptr, false);
    auto frameIt = j.is_object() ? j.find("frame") : j.end();
    if (j.is_discarded() || !j.is_object() || frameIt == j.end() ||
        !frameIt->is_number_unsigned() || !j.contains("events") || !j["events"].is_array()) {
      Log::warning("Input replay: {}:{}: expected {{\"frame\": N, \"events\": [...]}}; line skipped",
                   path, lineNo);
      continue;
    }
    uint64_t frame = frameIt->get<uint64_t>();
    if (frame <= previous) {
      Log::warning("Input replay: {}:{}: frame {} does not follow frame {}; line skipped", path,
                   lineNo, frame, previous);
      continue;
    }
    previous = frame;
    std::vector<InputEvent>& list = frames_[frame];
    const json& events = j["events"];
    for (size_t i = 0; i < events.size(); ++i) {
      std::string why;
      std::optional<InputEvent> e;
      try {
        e = fromJson(events[i], why);
      } catch (const json::exception& ex) {
        why = ex.what();
      }
      if (e) list.push_back(std::move(*e));
      else
        Log::warning("Input replay: {}:{}: events[{}]: {}; event skipped", path, lineNo, i, why);
    }
  }
  return true;
}

const std::vector<InputEvent>& InputReplay::eventsFor(uint64_t frame) const {
  static const std::vector<InputEvent> kNone;
  auto it = frames_.find(frame);
  return it == frames_.end() ? kNone : it->second;
}

size_t InputReplay::eventCount() const {
  size_t n = 0;
  for (const auto& [f, list] : frames_) n += list.size();
  return n;
}

}  // namespace engine
