/*
 * Builds animation clips from JSON and samples their curves at a given time. Loading runs from
 * loadFile() through parse() to parseClip(), which hands each valid curve and event to addCurve()
 * and addEvent(). Those two keep keys and events in time order, which the binary search in
 * findSegment() depends on. One Report travels through the JSON readers, so a bad curve or event
 * is logged with its path and dropped while the rest of the clip still loads.
 */
#include "engine/anim/animation_clip.h"

#include "engine/anim/anim_json.h"
#include "engine/core/log.h"
#include "engine/math/mathf.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <numeric>
#include <sstream>

namespace engine {

// ---------------------------------------------------------------------------------------------
// Sampling

namespace {

// The key segment holding `t`: index of its left key and the 0..1 position inside it, shaped by
// the interpolation. Before the first key and after the last the end keys hold.
struct Segment {
  size_t left = 0;
  size_t right = 0;
  float u = 0;
};

// Needs times in ascending order. With no keys, one key, or t at or before the first, it returns
// indices 0 and 0, so callers must check for empty values before indexing.
Segment findSegment(const std::vector<float>& times, float t, CurveInterpolation mode) {
  Segment s;
  const size_t n = times.size();
  if (n <= 1 || t <= times.front()) return s;
  if (t >= times.back()) {
    s.left = s.right = n - 1;
    return s;
  }
  // t now lies strictly between the first and last times, so hi is at least 1 and always a valid
  // index. For times {0, 1, 3} and t = 1.5, hi is 2, the segment runs from key 1 to key 2, and u
  // is 0.5 / 2 = 0.25. Where two keys share a time, a t equal to it picks the later one as the
  // left key, which makes a clean jump.
  size_t hi = static_cast<size_t>(std::upper_bound(times.begin(), times.end(), t) - times.begin());
  s.left = hi - 1;
  s.right = hi;
  float span = times[hi] - times[hi - 1];
  float u = span > 0 ? (t - times[hi - 1]) / span : 1.0f;
  switch (mode) {
    case CurveInterpolation::Linear:
      s.u = u;
      break;
    case CurveInterpolation::Step:
      s.u = 0;
      break;
    case CurveInterpolation::Smooth:
      // Eases in and out, with zero slope at both keys: u = 0.25 gives 0.0625 * 2.5 = 0.15625,
      // while 0, 0.5 and 1 stay as they are.
      s.u = u * u * (3.0f - 2.0f * u);
      break;
  }
  return s;
}

}  // namespace

Vector3 ClipCurve::sampleVector(float t) const {
  if (vectors.empty()) return {};
  Segment s = findSegment(times, t, interpolation);
  return Vector3::lerpUnclamped(vectors[s.left], vectors[s.right], s.u);
}

Quaternion ClipCurve::sampleRotation(float t) const {
  // Euler keys are interpolated as angles and converted afterwards, so keys of 0 and 360 degrees
  // sweep a full turn. Quaternion keys cannot express that, as both ends would be the same
  // orientation.
  if (eulerKeys) return vectors.empty() ? Quaternion::identity() : Quaternion::euler(sampleVector(t));
  if (rotations.empty()) return Quaternion::identity();
  Segment s = findSegment(times, t, interpolation);
  return Quaternion::slerp(rotations[s.left], rotations[s.right], s.u);
}

bool ClipCurve::sampleFlag(float t) const {
  if (flags.empty()) return true;
  // Forces Step whatever the curve's own interpolation says, since a flag has no in-between: the
  // left key holds until the next key's time. A curve without flags reads as active.
  Segment s = findSegment(times, t, CurveInterpolation::Step);
  return flags[s.left] != 0;
}

// ---------------------------------------------------------------------------------------------
// Building

void AnimationClip::setLength(float seconds) {
  length_ = std::max(0.0f, seconds);
  lengthFixed_ = true;
}

void AnimationClip::addCurve(ClipCurve curve) {
  // Keys may be written in any order; sampling needs them by time.
  std::vector<size_t> order(curve.times.size());
  std::iota(order.begin(), order.end(), size_t{0});
  // Sorts indices rather than keys, so that one order can be applied to times and values alike.
  // Times {2, 0, 1} give the order {1, 2, 0}. The sort is stable, so keys with equal times stay as
  // written and the last written wins at that time.
  std::stable_sort(order.begin(), order.end(),
                   [&](size_t a, size_t b) { return curve.times[a] < curve.times[b]; });
  auto permute = [&](auto& values) {
    // A curve fills just one kind of value array; the others are empty, differ in size from the
    // times and are left alone.
    if (values.size() != order.size()) return;
    auto copy = values;
    for (size_t i = 0; i < order.size(); ++i) values[i] = copy[order[i]];
  };
  permute(curve.times);
  permute(curve.vectors);
  permute(curve.rotations);
  permute(curve.flags);
  // Must follow the sort, because only then is the last time the greatest.
  if (!lengthFixed_ && !curve.times.empty()) length_ = std::max(length_, curve.times.back());
  curves_.push_back(std::move(curve));
}

void AnimationClip::addEvent(AnimationEvent event) {
  if (!lengthFixed_) length_ = std::max(length_, event.time);
  // Inserts after any events with the same time, so simultaneous events keep the order in which
  // they were added.
  auto at = std::upper_bound(events_.begin(), events_.end(), event.time,
                             [](float t, const AnimationEvent& e) { return t < e.time; });
  events_.insert(at, std::move(event));
}

// ---------------------------------------------------------------------------------------------
// JSON

namespace anim_json {

void Report::error(const std::string& path, std::string_view message) {
  ++errors;
  Log::error("{}: {}: {}", file, path.empty() ? "/" : path, message);
}

void Report::warning(const std::string& path, std::string_view message) {
  Log::warning("{}: {}: {}", file, path.empty() ? "/" : path, message);
}

std::optional<Json> parseText(std::string_view text, Report& report) {
  // With exceptions off, a syntax error comes back as a discarded value, which has to be tested
  // before anything reads it.
  Json j =
      Json::parse(text.begin(), text.end(), nullptr, /*allow_exceptions=*/false, /*ignore_comments=*/true);
  if (j.is_discarded()) {
    report.error("", "not valid JSON");
    return std::nullopt;
  }
  return j;
}

std::optional<std::string> readFile(const std::filesystem::path& file, Report& report) {
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    report.error("", "cannot be read");
    return std::nullopt;
  }
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

std::string child(const std::string& path, std::string_view key) { return path + "/" + std::string(key); }
std::string child(const std::string& path, size_t index) { return path + "/" + std::to_string(index); }

bool readNumber(const Json& j, const std::string& path, float& out, Report& report) {
  if (!j.is_number()) {
    report.error(path, "expected a number");
    return false;
  }
  float v = j.get<float>();
  // A JSON number can be valid and still too large for a float, such as 1e39. Rejecting infinity
  // here keeps it out of the sampling arithmetic.
  if (!std::isfinite(v)) {
    report.error(path, "expected a finite number");
    return false;
  }
  out = v;
  return true;
}

namespace {
// May have written some of out before a later element fails, so callers pass a scratch array and
// copy it only on success.
bool readFloats(const Json& j, const std::string& path, size_t count, float* out, Report& report) {
  if (!j.is_array() || j.size() != count) {
    report.error(path, fmt::format("expected an array of {} numbers", count));
    return false;
  }
  for (size_t i = 0; i < count; ++i)
    if (!readNumber(j[i], child(path, i), out[i], report)) return false;
  return true;
}
}  // namespace

bool readVector3(const Json& j, const std::string& path, Vector3& out, Report& report) {
  float v[3];
  if (!readFloats(j, path, 3, v, report)) return false;
  out = {v[0], v[1], v[2]};
  return true;
}

bool readQuaternion(const Json& j, const std::string& path, Quaternion& out, Report& report) {
  float v[4];
  if (!readFloats(j, path, 4, v, report)) return false;
  Quaternion q(v[0], v[1], v[2], v[3]);
  // The squared length is compared, so this rejects lengths below 0.0001, where normalising would
  // divide by almost zero. Other lengths are accepted and scaled to 1.
  if (Quaternion::dot(q, q) < 1e-8f) {
    report.error(path, "a rotation quaternion cannot be zero");
    return false;
  }
  out = q.normalized();
  return true;
}

namespace {

bool readInterpolation(const Json& j, const std::string& path, CurveInterpolation& out, Report& report) {
  if (j.is_string()) {
    const std::string s = j.get<std::string>();
    if (s == "linear") return out = CurveInterpolation::Linear, true;
    if (s == "step") return out = CurveInterpolation::Step, true;
    if (s == "smooth") return out = CurveInterpolation::Smooth, true;
  }
  report.error(path, "expected \"linear\", \"step\" or \"smooth\"");
  return false;
}

// One key: [time, value] or {"time": t, "value": v}.
bool splitKey(const Json& key, const std::string& path, float& time, const Json*& value,
              std::string& valuePath, Report& report) {
  if (key.is_array() && key.size() == 2) {
    // value points into the key itself and stays usable only as long as the parsed document lives.
    // valuePath follows the form in use, ending in /1 for a pair or /value for an object, so that
    // errors name the right place.
    value = &key[1];
    valuePath = child(path, size_t{1});
    return readNumber(key[0], child(path, size_t{0}), time, report);
  }
  if (key.is_object() && key.contains("time") && key.contains("value")) {
    value = &key["value"];
    valuePath = child(path, "value");
    return readNumber(key["time"], child(path, "time"), time, report);
  }
  report.error(path, "expected a key [time, value] or {\"time\": t, \"value\": v}");
  return false;
}

// Stops at the first problem and returns false, possibly with the curve half filled; parseClip()
// then discards it. "path" and "interpolation" may be missing and keep the defaults of ClipCurve.
bool parseCurve(const Json& j, const std::string& path, ClipCurve& curve, Report& report) {
  if (!j.is_object()) {
    report.error(path, "expected a curve object");
    return false;
  }
  if (j.contains("path")) {
    if (!j["path"].is_string()) {
      report.error(child(path, "path"), "expected a string of child names separated by '/'");
      return false;
    }
    curve.path = j["path"].get<std::string>();
  }
  if (!j.contains("property") || !j["property"].is_string()) {
    report.error(child(path, "property"), "expected \"position\", \"rotation\", \"scale\" or \"active\"");
    return false;
  }
  const std::string prop = j["property"].get<std::string>();
  if (prop == "position")
    curve.property = ClipProperty::Position;
  else if (prop == "rotation")
    curve.property = ClipProperty::Rotation;
  else if (prop == "scale")
    curve.property = ClipProperty::Scale;
  else if (prop == "active")
    curve.property = ClipProperty::Active;
  else {
    report.error(
        child(path, "property"),
        fmt::format("unknown property '{}'; expected \"position\", \"rotation\", \"scale\" or \"active\"",
                    prop));
    return false;
  }
  if (j.contains("interpolation") &&
      !readInterpolation(j["interpolation"], child(path, "interpolation"), curve.interpolation, report))
    return false;
  const std::string keysPath = child(path, "keys");
  if (!j.contains("keys") || !j["keys"].is_array() || j["keys"].empty()) {
    report.error(keysPath, "expected a non-empty array of keys");
    return false;
  }
  const Json& keys = j["keys"];
  // A rotation is keyed by Euler degrees [x, y, z] or by quaternions [x, y, z, w]; the first key
  // decides for the whole curve.
  if (curve.property == ClipProperty::Rotation) {
    // Looks ahead at the first key without validating it, since the loop below does that and
    // reports errors.
    const Json& first = keys[0];
    const Json* v = first.is_array() && first.size() == 2
                        ? &first[1]
                        : (first.is_object() && first.contains("value") ? &first["value"] : nullptr);
    // Only an array of four counts as a quaternion; anything else falls to Euler. If the first
    // value is [0, 90, 0] and a later one has four numbers, readVector3() rejects that later key
    // and the curve is dropped.
    curve.eulerKeys = !(v && v->is_array() && v->size() == 4);
  }
  for (size_t i = 0; i < keys.size(); ++i) {
    const std::string kp = child(keysPath, i);
    float time = 0;
    const Json* value = nullptr;
    std::string vp;
    if (!splitKey(keys[i], kp, time, value, vp, report)) return false;
    if (time < 0) {
      report.error(child(kp, size_t{0}), "key times cannot be negative");
      return false;
    }
    switch (curve.property) {
      case ClipProperty::Position:
      case ClipProperty::Scale: {
        Vector3 v;
        if (!readVector3(*value, vp, v, report)) return false;
        curve.vectors.push_back(v);
        break;
      }
      case ClipProperty::Rotation:
        if (curve.eulerKeys) {
          Vector3 v;
          if (!readVector3(*value, vp, v, report)) return false;
          curve.vectors.push_back(v);
        } else {
          Quaternion q;
          if (!readQuaternion(*value, vp, q, report)) return false;
          curve.rotations.push_back(q);
        }
        break;
      case ClipProperty::Active:
        if (!value->is_boolean()) {
          report.error(vp, "expected true or false");
          return false;
        }
        curve.flags.push_back(value->get<bool>() ? 1 : 0);
        break;
    }
    // Reached only after a value was stored, so times and values end up equally long, as
    // addCurve() needs to reorder them together.
    curve.times.push_back(time);
  }
  return true;
}

bool parseEvent(const Json& j, const std::string& path, AnimationEvent& event, Report& report) {
  if (!j.is_object()) {
    report.error(path, "expected an event object {\"time\": t, \"function\": \"Name\"}");
    return false;
  }
  if (!j.contains("time") || !readNumber(j["time"], child(path, "time"), event.time, report)) {
    // readNumber() has already logged a time of the wrong kind, so only a missing one is reported
    // here.
    if (!j.contains("time"))
      report.error(child(path, "time"), "missing; expected seconds from the clip's start");
    return false;
  }
  if (event.time < 0) {
    report.error(child(path, "time"), "event times cannot be negative");
    return false;
  }
  if (!j.contains("function") || !j["function"].is_string() || j["function"].get<std::string>().empty()) {
    report.error(child(path, "function"), "expected the name of an operation");
    return false;
  }
  event.function = j["function"].get<std::string>();
  // Counts the argument fields present. Each would overwrite the one before, so more than one is
  // refused at the end; with none, the argument keeps its default.
  int given = 0;
  if (j.contains("int")) {
    ++given;
    // Goes by how the number is written: 2 passes, 2.0 does not. "float" takes both.
    if (!j["int"].is_number_integer())
      return report.error(child(path, "int"), "expected a whole number"), false;
    event.argument = j["int"].get<int>();
  }
  if (j.contains("float")) {
    ++given;
    float f = 0;
    if (!readNumber(j["float"], child(path, "float"), f, report)) return false;
    event.argument = f;
  }
  if (j.contains("bool")) {
    ++given;
    if (!j["bool"].is_boolean()) return report.error(child(path, "bool"), "expected true or false"), false;
    event.argument = j["bool"].get<bool>();
  }
  if (j.contains("string")) {
    ++given;
    if (!j["string"].is_string()) return report.error(child(path, "string"), "expected a string"), false;
    event.argument = j["string"].get<std::string>();
  }
  if (given > 1) {
    report.error(path, "an event takes at most one of \"int\", \"float\", \"bool\" and \"string\"");
    return false;
  }
  return true;
}

}  // namespace

// Returns null only when j is not an object. Other errors are logged and counted in the report,
// and the clip comes back without the faulty parts.
std::shared_ptr<AnimationClip> parseClip(const Json& j, const std::string& path, Report& report) {
  if (!j.is_object()) {
    report.error(path, "expected a clip object");
    return nullptr;
  }
  auto clip = std::make_shared<AnimationClip>();
  if (j.contains("loop")) {
    if (j["loop"].is_boolean())
      clip->setLoop(j["loop"].get<bool>());
    else
      report.error(child(path, "loop"), "expected true or false");
  }
  if (j.contains("curves")) {
    const std::string cp = child(path, "curves");
    if (!j["curves"].is_array()) {
      report.error(cp, "expected an array of curves");
    } else {
      for (size_t i = 0; i < j["curves"].size(); ++i) {
        ClipCurve curve;
        if (parseCurve(j["curves"][i], child(cp, i), curve, report)) clip->addCurve(std::move(curve));
      }
    }
  }
  if (j.contains("events")) {
    const std::string ep = child(path, "events");
    if (!j["events"].is_array()) {
      report.error(ep, "expected an array of events");
    } else {
      for (size_t i = 0; i < j["events"].size(); ++i) {
        AnimationEvent event;
        if (parseEvent(j["events"][i], child(ep, i), event, report)) clip->addEvent(std::move(event));
      }
    }
  }
  // Read after curves and events, so that an explicit length replaces the one they produced. With
  // a last key at 2 s and an event at 2.5 s the length is 2.5 so far; "length": 2 cuts it to 2 and
  // warns about the event.
  if (j.contains("length")) {
    float length = 0;
    if (readNumber(j["length"], child(path, "length"), length, report)) {
      if (length < 0) {
        report.error(child(path, "length"), "a clip's length cannot be negative");
      } else {
        for (const AnimationEvent& e : clip->events())
          if (e.time > length + 1e-4f)
            report.warning(child(path, "length"),
                           fmt::format("event '{}' at {} s lies after the clip's end and never fires",
                                       e.function, e.time));
        clip->setLength(length);
      }
    }
  }
  return clip;
}

}  // namespace anim_json

std::shared_ptr<AnimationClip> AnimationClip::parse(std::string_view jsonText, const std::string& label) {
  anim_json::Report report{label};
  auto j = anim_json::parseText(jsonText, report);
  if (!j) return nullptr;
  // The empty root path makes error locations start at the top of the document, as in
  // /curves/0/keys/2.
  auto clip = anim_json::parseClip(*j, "", report);
  if (clip) clip->setAssetPath(label);
  return clip;
}

std::shared_ptr<AnimationClip> AnimationClip::loadFile(const std::filesystem::path& file,
                                                       const std::string& assetPath) {
  // Messages carry the asset path rather than the location on disk, and parse() stores the same
  // string in the clip as its asset path.
  anim_json::Report report{assetPath};
  auto text = anim_json::readFile(file, report);
  if (!text) return nullptr;
  return parse(*text, assetPath);
}

}  // namespace engine
