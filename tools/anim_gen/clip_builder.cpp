/*
 * Assembles animation clips and controllers as ordered JSON and prints them as text. Each builder
 * call appends to an array or sets a field and returns the builder, so calls chain and entries
 * keep the order of the calls; json() then wraps the arrays in the final object. Sampled curves
 * are first turned into explicit key lists, then take the same path as hand-written ones. Numbers
 * are rounded as they enter, so a constant curve can be found by plain comparison.
 */
#include "tools/anim_gen/clip_builder.h"

#include <fmt/format.h>

#include <cmath>

namespace anim_gen {

// Rounds to four decimals. A tiny negative such as -0.00004 rounds to negative zero, which
// compares equal to 0.0 and is swapped for the positive one.
double round4(double v) {
  double r = std::round(v * 10000.0) / 10000.0;
  return r == 0.0 ? 0.0 : r;  // no "-0"
}

namespace {
Json vec(const Vec3& v) { return Json::array({round4(v[0]), round4(v[1]), round4(v[2])}); }
}  // namespace

ClipBuilder& ClipBuilder::sampled(const std::string& path, const char* property, const VecFn& fn, int keys,
                                  const char* interpolation) {
  std::vector<std::pair<double, Vec3>> list;
  for (int i = 0; i <= keys; ++i) {
    // Multiplying by the double length first keeps the division in floating point. With length 1.2
    // and 8 keys the step is 0.15 and the ninth sample lands on 1.2; `keys` must be at least 1.
    double t = length_ * i / keys;
    list.emplace_back(t, fn(t));
  }
  return keyed(path, property, list, interpolation);
}

ClipBuilder& ClipBuilder::position(const std::string& path, const VecFn& fn, int keys,
                                   const char* interpolation) {
  return sampled(path, "position", fn, keys, interpolation);
}
ClipBuilder& ClipBuilder::rotation(const std::string& path, const VecFn& fn, int keys,
                                   const char* interpolation) {
  return sampled(path, "rotation", fn, keys, interpolation);
}
ClipBuilder& ClipBuilder::scale(const std::string& path, const VecFn& fn, int keys,
                                const char* interpolation) {
  return sampled(path, "scale", fn, keys, interpolation);
}

ClipBuilder& ClipBuilder::keyed(const std::string& path, const char* property,
                                const std::vector<std::pair<double, Vec3>>& keys, const char* interpolation) {
  Json curve = Json::object();
  curve["path"] = path;
  curve["property"] = property;
  // Linear is not written, so a reader has to take a missing field as linear.
  if (std::string(interpolation) != "linear") curve["interpolation"] = interpolation;
  Json list = Json::array();
  for (const auto& [t, v] : keys) list.push_back(Json::array({round4(t), vec(v)}));
  // A curve that never changes needs one key.
  bool constant = true;
  // Compares rounded values and ignores times, so a wobble too small to survive rounding still
  // counts as constant.
  for (const Json& k : list) constant = constant && k[1] == list[0][1];
  if (constant) list.erase(list.begin() + 1, list.end());
  curve["keys"] = std::move(list);
  curves_.push_back(std::move(curve));
  return *this;
}

ClipBuilder& ClipBuilder::active(const std::string& path, const std::vector<std::pair<double, bool>>& keys) {
  Json curve = Json::object();
  curve["path"] = path;
  curve["property"] = "active";
  Json list = Json::array();
  for (const auto& [t, on] : keys) list.push_back(Json::array({round4(t), on}));
  curve["keys"] = std::move(list);
  curves_.push_back(std::move(curve));
  return *this;
}

ClipBuilder& ClipBuilder::event(double time, const std::string& function) {
  Json e = Json::object();
  e["time"] = round4(time);
  e["function"] = function;
  events_.push_back(std::move(e));
  return *this;
}

// The shorter overload appends the event; the argument is then added to the entry now at the back.
ClipBuilder& ClipBuilder::event(double time, const std::string& function, int argument) {
  event(time, function);
  events_.back()["int"] = argument;
  return *this;
}

Json ClipBuilder::json() const {
  Json j = Json::object();
  j["length"] = round4(length_);
  j["loop"] = loop_;
  j["curves"] = curves_;
  if (!events_.empty()) j["events"] = events_;
  return j;
}

ControllerBuilder& ControllerBuilder::parameter(const std::string& name, const std::string& type,
                                                Json defaultValue) {
  Json p = Json::object();
  p["name"] = name;
  p["type"] = type;
  // A null default, as triggers have, leaves the field out.
  if (!defaultValue.is_null()) p["default"] = std::move(defaultValue);
  parameters_.push_back(std::move(p));
  return *this;
}

ControllerBuilder& ControllerBuilder::state(const std::string& name, const std::string& clip, Json extra) {
  Json s = Json::object();
  s["name"] = name;
  if (!clip.empty()) s["clip"] = clip;
  // Extra fields are merged last, so one named like an existing field replaces it.
  for (auto it = extra.begin(); it != extra.end(); ++it) s[it.key()] = it.value();
  states_.push_back(std::move(s));
  return *this;
}

ControllerBuilder& ControllerBuilder::transition(const TransitionDef& t) {
  Json j = Json::object();
  j["from"] = t.from;
  j["to"] = t.to;
  if (!t.conditions.empty()) {
    Json conds = Json::array();
    for (const Condition& c : t.conditions) {
      Json cj = Json::object();
      cj["parameter"] = c.parameter;
      cj["mode"] = c.mode;
      // The bool and trigger modes compare with no number, so they are written without a
      // threshold.
      if (c.mode == "greater" || c.mode == "less" || c.mode == "equals" || c.mode == "notEqual")
        cj["threshold"] = round4(c.threshold);
      conds.push_back(std::move(cj));
    }
    j["conditions"] = std::move(conds);
  }
  // Only a negative exit time means none; 0 is a real value and is written.
  if (t.exitTime >= 0) j["exitTime"] = round4(t.exitTime);
  j["duration"] = round4(t.duration);
  transitions_.push_back(std::move(j));
  return *this;
}

ControllerBuilder& ControllerBuilder::defaultState(const std::string& name) {
  default_ = name;
  return *this;
}

Json ControllerBuilder::json() const {
  Json j = Json::object();
  j["parameters"] = parameters_;
  if (!default_.empty()) j["defaultState"] = default_;
  j["states"] = states_;
  j["transitions"] = transitions_;
  return j;
}

namespace {

std::string number(double v) {
  // Whole numbers lose their decimal point, so 1.0 prints as 1. The size limit keeps the cast in
  // range.
  if (std::floor(v) == v && std::fabs(v) < 1e9) return fmt::format("{}", static_cast<long long>(v));
  // The fixed format always has a point here, so stripping zeros cannot eat into the whole part:
  // 0.2500 becomes 0.25.
  std::string s = fmt::format("{:.4f}", v);
  while (!s.empty() && s.back() == '0') s.pop_back();
  if (!s.empty() && s.back() == '.') s.pop_back();
  return s;
}

// Renders a value on one line by recursion. Floats go through number(); the other scalars use the
// library's dump, which also escapes strings.
std::string compact(const Json& j) {
  switch (j.type()) {
    case Json::value_t::number_float:
      return number(j.get<double>());
    case Json::value_t::array: {
      std::string s = "[";
      for (size_t i = 0; i < j.size(); ++i) s += (i ? ", " : "") + compact(j[i]);
      return s + "]";
    }
    case Json::value_t::object: {
      std::string s = "{";
      bool first = true;
      for (auto it = j.begin(); it != j.end(); ++it) {
        s += (first ? "" : ", ") + Json(it.key()).dump() + ": " + compact(it.value());
        first = false;
      }
      return s + "}";
    }
    default:
      return j.dump();
  }
}

void print(const Json& j, int indent, std::string& out) {
  std::string flat = compact(j);
  // The limit counts the indent and the flat text but not the key in front or the comma behind, so
  // a line can run somewhat past 110. Scalars and empty containers go out flat at any length.
  if (flat.size() + static_cast<size_t>(indent) <= 110 || (!j.is_array() && !j.is_object()) || j.empty()) {
    out += flat;
    return;
  }
  const std::string pad(static_cast<size_t>(indent) + 2, ' ');
  if (j.is_array()) {
    out += "[\n";
    for (size_t i = 0; i < j.size(); ++i) {
      out += pad;
      print(j[i], indent + 2, out);
      out += i + 1 < j.size() ? ",\n" : "\n";
    }
    out += std::string(static_cast<size_t>(indent), ' ') + "]";
    return;
  }
  out += "{\n";
  size_t i = 0;
  for (auto it = j.begin(); it != j.end(); ++it, ++i) {
    out += pad + Json(it.key()).dump() + ": ";
    print(it.value(), indent + 2, out);
    out += i + 1 < j.size() ? ",\n" : "\n";
  }
  out += std::string(static_cast<size_t>(indent), ' ') + "}";
}

}  // namespace

std::string printJson(const Json& j) {
  std::string out;
  print(j, 0, out);
  return out + "\n";
}

}  // namespace anim_gen
