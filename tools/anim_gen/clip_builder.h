// The animation generator's building blocks: a clip under construction (curves sampled from
// functions of time, events), a controller under construction (parameters, states,
// transitions), and a JSON printer that keeps key lists on one line so the committed files stay
// readable. Output is deterministic: numbers are rounded to four decimals before printing.
#pragma once

#include <nlohmann/json.hpp>

#include <array>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace anim_gen {

using Json = nlohmann::ordered_json;
using Vec3 = std::array<double, 3>;

// A function of time in seconds giving a position, Euler rotation (degrees) or scale.
using VecFn = std::function<Vec3(double t)>;

class ClipBuilder {
 public:
  ClipBuilder(double length, bool loop) : length_(length), loop_(loop) {}

  // Samples `fn` at `keys` + 1 evenly spaced times from 0 to the length.
  ClipBuilder& position(const std::string& path, const VecFn& fn, int keys = 8,
                        const char* interpolation = "linear");
  ClipBuilder& rotation(const std::string& path, const VecFn& fn, int keys = 8,
                        const char* interpolation = "linear");
  ClipBuilder& scale(const std::string& path, const VecFn& fn, int keys = 8,
                     const char* interpolation = "linear");
  // Explicit keys (time, value).
  ClipBuilder& keyed(const std::string& path, const char* property,
                     const std::vector<std::pair<double, Vec3>>& keys, const char* interpolation = "linear");
  ClipBuilder& active(const std::string& path, const std::vector<std::pair<double, bool>>& keys);
  ClipBuilder& event(double time, const std::string& function);
  ClipBuilder& event(double time, const std::string& function, int argument);

  Json json() const;

 private:
  ClipBuilder& sampled(const std::string& path, const char* property, const VecFn& fn, int keys,
                       const char* interpolation);
  double length_;
  bool loop_;
  Json curves_ = Json::array();
  Json events_ = Json::array();
};

struct Condition {
  std::string parameter;
  std::string mode;  // "true", "false", "trigger", "greater", "less", "equals", "notEqual"
  double threshold = 0;
};

struct TransitionDef {
  std::string from;  // a state name or "any"
  std::string to;
  std::vector<Condition> conditions;
  double exitTime = -1;  // < 0: none
  double duration = 0.1;
};

class ControllerBuilder {
 public:
  ControllerBuilder& parameter(const std::string& name, const std::string& type, Json defaultValue = nullptr);
  // `clip` is an asset path ("anim/humanoid/walk.clip.json").
  ControllerBuilder& state(const std::string& name, const std::string& clip, Json extra = Json::object());
  ControllerBuilder& transition(const TransitionDef& t);
  ControllerBuilder& defaultState(const std::string& name);
  Json json() const;

 private:
  Json parameters_ = Json::array();
  Json states_ = Json::array();
  Json transitions_ = Json::array();
  std::string default_;
};

// Condition shorthands.
inline Condition isTrue(const std::string& p) { return {p, "true"}; }
inline Condition isFalse(const std::string& p) { return {p, "false"}; }
inline Condition trigger(const std::string& p) { return {p, "trigger"}; }
inline Condition greater(const std::string& p, double v) { return {p, "greater", v}; }
inline Condition less(const std::string& p, double v) { return {p, "less", v}; }

// The files the generator writes, by path under assets/ ("anim/x.clip.json" -> contents).
using FileSet = std::map<std::string, Json>;

// Pretty JSON with short arrays and objects kept on one line.
std::string printJson(const Json& j);

double round4(double v);

}  // namespace anim_gen
