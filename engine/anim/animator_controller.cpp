/*
 * Builds an AnimatorController from JSON: parse() reads the text, and ControllerParser fills the
 * new object's private lists while messages go to a Report. The order follows what refers to what:
 * parameters, state names, state bodies, nested transitions, top-level transitions, the default
 * state, then the table of animated properties. References between entries are stored as indices
 * into the vectors, so entries are appended and not moved or removed. Bad entries are reported
 * with their JSON path and skipped or left at defaults; unreadable text, a root that is not an
 * object, or no usable state gives nullptr.
 */
#include "engine/anim/animator_controller.h"

#include "engine/anim/anim_json.h"
#include "engine/anim/animation_clip.h"
#include "engine/core/log.h"
#include "engine/io/asset_database.h"

#include <map>

namespace engine {

using anim_json::child;
using anim_json::Json;
using anim_json::Report;

// A clip of 0.0001 s or less counts as empty and also gives 1 s, so the result is above zero and a
// time can be divided by it.
float AnimatorState::length() const { return clip && clip->length() > 1e-4f ? clip->length() : 1.0f; }

// The string_view goes straight into find() thanks to the map's transparent hash and
// std::equal_to<>; with the default ones a std::string would have to be built for each lookup.
int AnimatorController::findParameter(std::string_view name) const {
  auto it = parameterIndex_.find(name);
  return it == parameterIndex_.end() ? -1 : it->second;
}

int AnimatorController::findState(std::string_view name) const {
  auto it = stateIndex_.find(name);
  return it == stateIndex_.end() ? -1 : it->second;
}

// Holds only references, so the controller and the report must outlive it. run() pairs its list of
// kept entries with states_ by position, which holds only for a controller that starts empty.
struct ControllerParser {
  AnimatorController& c;
  Report& report;

  static const char* typeName(AnimatorParameterType t) {
    switch (t) {
      case AnimatorParameterType::Float:
        return "float";
      case AnimatorParameterType::Int:
        return "int";
      case AnimatorParameterType::Bool:
        return "bool";
      case AnimatorParameterType::Trigger:
        return "trigger";
    }
    return "?";
  }

  void parameters(const Json& list, const std::string& path) {
    if (!list.is_array()) return report.error(path, "expected an array of parameters");
    for (size_t i = 0; i < list.size(); ++i) {
      const Json& p = list[i];
      const std::string pp = child(path, i);
      if (!p.is_object() || !p.contains("name") || !p["name"].is_string() ||
          p["name"].get<std::string>().empty()) {
        report.error(child(pp, "name"), "expected the parameter's name");
        continue;
      }
      AnimatorParameter param;
      param.name = p["name"].get<std::string>();
      const std::string type = p.value("type", std::string());
      if (type == "float")
        param.type = AnimatorParameterType::Float;
      else if (type == "int")
        param.type = AnimatorParameterType::Int;
      else if (type == "bool")
        param.type = AnimatorParameterType::Bool;
      else if (type == "trigger")
        param.type = AnimatorParameterType::Trigger;
      else {
        report.error(child(pp, "type"), "expected \"bool\", \"float\", \"int\" or \"trigger\"");
        continue;
      }
      // The first declaration wins. Checking before anything is stored keeps parameterIndex_ and
      // parameters_ in step.
      if (c.parameterIndex_.count(param.name)) {
        report.error(child(pp, "name"), fmt::format("parameter '{}' is declared twice", param.name));
        continue;
      }
      // A default of the wrong kind is reported but the parameter stays, with 0 or false, so
      // conditions that name it still resolve.
      if (p.contains("default")) {
        const Json& d = p["default"];
        const std::string dp = child(pp, "default");
        switch (param.type) {
          case AnimatorParameterType::Float:
            anim_json::readNumber(d, dp, param.defaultFloat, report);
            break;
          case AnimatorParameterType::Int:
            // 3 is accepted here and 3.0 is not, because the JSON value remembers that it was
            // written as a floating-point number.
            if (d.is_number_integer())
              param.defaultInt = d.get<int>();
            else
              report.error(dp, "expected a whole number");
            break;
          case AnimatorParameterType::Bool:
          case AnimatorParameterType::Trigger:
            if (d.is_boolean())
              param.defaultBool = d.get<bool>();
            else
              report.error(dp, "expected true or false");
            break;
        }
      }
      // The size before push_back is the position the new entry will get. This line also has to
      // come first because the move below empties param.name.
      c.parameterIndex_[param.name] = static_cast<int>(c.parameters_.size());
      c.parameters_.push_back(std::move(param));
    }
  }

  // A string loads a clip through the asset database, an object is parsed in place, and an
  // explicit null means no clip and is no error. On failure the result is null, and the state is
  // kept without a clip.
  std::shared_ptr<const AnimationClip> clip(const Json& j, const std::string& path) {
    if (j.is_string()) {
      auto clip = AssetDatabase::instance().load<AnimationClip>(j.get<std::string>());
      if (!clip)
        report.error(path, fmt::format("clip '{}' could not be loaded; the state poses nothing",
                                       j.get<std::string>()));
      return clip;
    }
    if (j.is_object()) {
      auto clip = anim_json::parseClip(j, path, report);
      // An inline clip has no file of its own, so it is labelled with the controller's file and
      // its place in it, such as "anim/humanoid.controller.json#/states/0/clip".
      if (clip) clip->setAssetPath(report.file + "#" + path);
      return clip;
    }
    if (!j.is_null()) report.error(path, "expected a clip path or an inline clip object");
    return nullptr;
  }

  // Only the shape is checked here, not whether the type or its fields exist. Values are stored by
  // the kind JSON gives them, and StateBehaviourField::assign later matches them with the kind of
  // the field.
  void behaviours(const Json& list, const std::string& path, AnimatorState& state) {
    if (!list.is_array()) return report.error(path, "expected an array of state behaviours");
    for (size_t i = 0; i < list.size(); ++i) {
      const Json& b = list[i];
      const std::string bp = child(path, i);
      if (!b.is_object() || !b.contains("type") || !b["type"].is_string()) {
        report.error(child(bp, "type"), "expected the behaviour's registered type name");
        continue;
      }
      StateBehaviourDef def;
      def.type = b["type"].get<std::string>();
      def.jsonPath = bp;
      for (auto it = b.begin(); it != b.end(); ++it) {
        if (it.key() == "type") continue;
        const Json& v = it.value();
        const std::string fp = child(bp, it.key());
        Vector3 vec;
        // Whole numbers are tested before numbers in general, since is_number() is true for both:
        // 3 is stored as an int, 3.5 as a float. A value that fits no branch drops only that
        // field, not the behaviour. The last branch leaves arrays out because readVector3 was
        // already given the report for them.
        if (v.is_boolean())
          def.fields.emplace_back(it.key(), v.get<bool>());
        else if (v.is_number_integer())
          def.fields.emplace_back(it.key(), v.get<int>());
        else if (v.is_number())
          def.fields.emplace_back(it.key(), v.get<float>());
        else if (v.is_string())
          def.fields.emplace_back(it.key(), v.get<std::string>());
        else if (v.is_array() && anim_json::readVector3(v, fp, vec, report))
          def.fields.emplace_back(it.key(), vec);
        else if (!v.is_array())
          report.error(fp, "expected a bool, number, string or [x, y, z]");
      }
      state.behaviours.push_back(std::move(def));
    }
  }

  // Fills in one state whose name is already registered. The parameters must have been read
  // before, and states_ must not grow during the call, since `state` refers to an element of it.
  // Transitions are left to run(), which reads them afterwards.
  void state(const Json& s, const std::string& path, AnimatorState& state) {
    if (s.contains("clip")) state.clip = clip(s["clip"], child(path, "clip"));
    // The clip has to be loaded by now, as its own flag is the starting value; a "loop" that is
    // not a boolean is reported and leaves that value in place.
    state.loop = state.clip ? state.clip->loop() : false;
    if (s.contains("loop")) {
      if (s["loop"].is_boolean())
        state.loop = s["loop"].get<bool>();
      else
        report.error(child(path, "loop"), "expected true or false");
    }
    if (s.contains("speed")) {
      // Read into a local first, so that a refused value such as -2 does not reach the state,
      // which then keeps speed 1. Zero is allowed.
      float speed = 1;
      if (anim_json::readNumber(s["speed"], child(path, "speed"), speed, report)) {
        if (speed < 0)
          report.error(child(path, "speed"), "a state's speed cannot be negative");
        else
          state.speed = speed;
      }
    }
    if (s.contains("speedParameter")) {
      const std::string sp = child(path, "speedParameter");
      // Anything but a string becomes -1, the same as an unknown name. The test below must check p
      // < 0 before it uses p as an index.
      int p = s["speedParameter"].is_string() ? c.findParameter(s["speedParameter"].get<std::string>()) : -1;
      if (p < 0 || c.parameters_[p].type != AnimatorParameterType::Float)
        report.error(sp, "expected the name of a float parameter");
      else
        state.speedParameter = p;
    }
    if (s.contains("behaviours")) behaviours(s["behaviours"], child(path, "behaviours"), state);
  }

  // Fills `out` and returns true only if the parameter exists and the mode suits its type. On
  // false `out` may be half filled and must be thrown away, as transition() does.
  bool condition(const Json& j, const std::string& path, AnimatorCondition& out) {
    if (!j.is_object() || !j.contains("parameter") || !j["parameter"].is_string()) {
      report.error(child(path, "parameter"), "expected a parameter name");
      return false;
    }
    const std::string name = j["parameter"].get<std::string>();
    out.parameter = c.findParameter(name);
    if (out.parameter < 0) {
      report.error(child(path, "parameter"), fmt::format("no parameter named '{}'", name));
      return false;
    }
    const AnimatorParameterType type = c.parameters_[out.parameter].type;
    std::string mode = j.value("mode", std::string());
    // Bools and triggers may leave the mode out and then mean "true". For a float or int an empty
    // mode matches no branch below and is reported.
    if (mode.empty() && (type == AnimatorParameterType::Trigger || type == AnimatorParameterType::Bool))
      mode = "true";
    const std::string mp = child(path, "mode");
    // Stays false for an unknown word as well as for a known mode on the wrong type, so both reach
    // the same message. "equals" on a float parameter, for example, sets out.mode but is still
    // refused.
    bool ok = false;
    if (mode == "true" || mode == "trigger") {
      out.mode = ConditionMode::If;
      ok = type == AnimatorParameterType::Bool || type == AnimatorParameterType::Trigger;
    } else if (mode == "false") {
      out.mode = ConditionMode::IfNot;
      ok = type == AnimatorParameterType::Bool;
    } else if (mode == "greater" || mode == "less") {
      out.mode = mode == "greater" ? ConditionMode::Greater : ConditionMode::Less;
      ok = type == AnimatorParameterType::Float || type == AnimatorParameterType::Int;
    } else if (mode == "equals" || mode == "notEqual") {
      out.mode = mode == "equals" ? ConditionMode::Equals : ConditionMode::NotEqual;
      ok = type == AnimatorParameterType::Int;
    }
    if (!ok) {
      const char* allowed = type == AnimatorParameterType::Trigger ? "\"trigger\""
                            : type == AnimatorParameterType::Bool  ? "\"true\" or \"false\""
                            : type == AnimatorParameterType::Float
                                ? "\"greater\" or \"less\""
                                : "\"greater\", \"less\", \"equals\" or \"notEqual\"";
      report.error(mp,
                   fmt::format("'{}' is a {} parameter; expected mode {}", name, typeName(type), allowed));
      return false;
    }
    // Bool and trigger tests compare with nothing, so a threshold written beside them is ignored;
    // the other modes must have one, as a silent 0 would change when the transition fires.
    if (out.mode != ConditionMode::If && out.mode != ConditionMode::IfNot) {
      if (!j.contains("threshold")) {
        report.error(child(path, "threshold"), "missing; expected the number to compare with");
        return false;
      }
      if (!anim_json::readNumber(j["threshold"], child(path, "threshold"), out.threshold, report))
        return false;
    }
    return true;
  }

  // A transition object; `from` is the owning state for nested lists, or read from the object.
  void transition(const Json& t, const std::string& path, std::optional<int> from) {
    if (!t.is_object()) return report.error(path, "expected a transition object");
    AnimatorTransition tr;
    tr.jsonPath = path;
    // In a state's own list the owner is the source, and a "from" written there is not read.
    if (from) {
      tr.from = *from;
    } else {
      const Json* f = t.contains("from") ? &t["from"] : nullptr;
      // A missing or non-string "from" becomes an empty name. run() refuses states with empty
      // names, so the lookup fails and the error below covers these cases too.
      std::string name = f && f->is_string() ? f->get<std::string>() : std::string();
      // kAnyState and findState()'s "not found" are both -1. The keyword is therefore checked
      // first and a failed lookup must return, or a misspelt state name would turn into an
      // any-state transition. A state that is itself called "any" cannot be named as the source
      // here.
      if (name == "any" || name == "Any State") {
        tr.from = AnimatorTransition::kAnyState;
      } else if ((tr.from = c.findState(name)) < 0) {
        return report.error(child(path, "from"), fmt::format("no state named '{}' (or \"any\")", name));
      }
    }
    std::string to = t.contains("to") && t["to"].is_string() ? t["to"].get<std::string>() : std::string();
    if ((tr.to = c.findState(to)) < 0)
      return report.error(child(path, "to"), fmt::format("no state named '{}'", to));
    if (t.contains("conditions")) {
      const std::string cp = child(path, "conditions");
      if (!t["conditions"].is_array()) return report.error(cp, "expected an array of conditions");
      for (size_t i = 0; i < t["conditions"].size(); ++i) {
        AnimatorCondition cond;
        // One bad condition drops the whole transition: a transition missing a condition would
        // fire when it should not.
        if (!condition(t["conditions"][i], child(cp, i), cond)) return;
        tr.conditions.push_back(cond);
      }
    }
    if (t.contains("hasExitTime")) {
      if (t["hasExitTime"].is_boolean())
        tr.hasExitTime = t["hasExitTime"].get<bool>();
      else
        return report.error(child(path, "hasExitTime"), "expected true or false");
    }
    // Must come after "hasExitTime" has been read: an explicit false there is kept even when an
    // exit time is written.
    if (t.contains("exitTime")) {
      if (!anim_json::readNumber(t["exitTime"], child(path, "exitTime"), tr.exitTime, report)) return;
      if (!t.contains("hasExitTime")) tr.hasExitTime = true;  // writing an exit time means using it
      if (tr.exitTime < 0) return report.error(child(path, "exitTime"), "an exit time cannot be negative");
    }
    if (t.contains("duration")) {
      if (!anim_json::readNumber(t["duration"], child(path, "duration"), tr.duration, report)) return;
      if (tr.duration < 0)
        return report.error(child(path, "duration"), "a blend duration cannot be negative");
    }
    if (t.contains("offset") && !anim_json::readNumber(t["offset"], child(path, "offset"), tr.offset, report))
      return;
    if (t.contains("canTransitionToSelf")) {
      if (t["canTransitionToSelf"].is_boolean())
        tr.canTransitionToSelf = t["canTransitionToSelf"].get<bool>();
      else
        return report.error(child(path, "canTransitionToSelf"), "expected true or false");
    }
    // Tested once the exit time is settled: {"to": "Run"} is refused, while {"to": "Run",
    // "exitTime": 0.9} passes because the exit time switched hasExitTime on.
    if (tr.conditions.empty() && !tr.hasExitTime)
      return report.error(path,
                          "a transition needs conditions or an exit time, or it would fire every frame");
    // Nothing is stored before this point, so the early returns above leave no trace in the
    // controller. The index is noted in exactly one list, and the order of these calls becomes the
    // priority order.
    const int index = static_cast<int>(c.transitions_.size());
    if (tr.from == AnimatorTransition::kAnyState)
      c.anyState_.push_back(index);
    else
      c.states_[tr.from].transitions.push_back(index);
    c.transitions_.push_back(std::move(tr));
  }

  // Gives each distinct pair of path and property one slot in properties_, shared by the states.
  // If two states both animate the same property of "Arm", the first adds slot 0 and the second
  // finds it, so both store 0.
  void properties() {
    std::map<std::pair<std::string, int>, int> index;
    for (AnimatorState& s : c.states_) {
      if (!s.clip) continue;
      for (const ClipCurve& curve : s.clip->curves()) {
        auto key = std::make_pair(curve.path, static_cast<int>(curve.property));
        // emplace() leaves an existing key alone and returns its entry, so it->second is the right
        // slot either way. Pushing one number per curve keeps curveProperty parallel to the clip's
        // curves().
        auto [it, added] = index.emplace(key, static_cast<int>(c.properties_.size()));
        if (added) c.properties_.push_back(AnimatedProperty{curve.path, curve.property});
        s.curveProperty.push_back(it->second);
      }
    }
  }

  // Returns false only when nothing playable is left; single faults are reported and the result is
  // still true.
  bool run(const Json& j) {
    if (!j.is_object()) {
      report.error("", "expected a controller object with \"parameters\", \"states\" and \"transitions\"");
      return false;
    }
    // Comes first because speed parameters and conditions are looked up by name in what this call
    // stores.
    if (j.contains("parameters")) parameters(j["parameters"], "/parameters");
    if (!j.contains("states") || !j["states"].is_array() || j["states"].empty()) {
      report.error("/states", "expected a non-empty array of states");
      return false;
    }
    const Json& states = j["states"];
    // Names first, so transitions may point at states written later.
    std::vector<size_t> kept;
    for (size_t i = 0; i < states.size(); ++i) {
      const Json& s = states[i];
      const std::string sp = child(std::string("/states"), i);
      if (!s.is_object() || !s.contains("name") || !s["name"].is_string() ||
          s["name"].get<std::string>().empty()) {
        report.error(child(sp, "name"), "expected the state's name");
        continue;
      }
      std::string name = s["name"].get<std::string>();
      if (c.stateIndex_.count(name)) {
        report.error(child(sp, "name"), fmt::format("state '{}' is declared twice", name));
        continue;
      }
      c.stateIndex_[name] = static_cast<int>(c.states_.size());
      AnimatorState st;
      st.name = std::move(name);
      c.states_.push_back(std::move(st));
      // Remembers which JSON entry each state came from. If entry 1 of three is refused, kept is
      // {0, 2}: states_[1] is filled from entry 2, and messages about it still say /states/2.
      kept.push_back(i);
    }
    if (c.states_.empty()) return false;
    for (size_t k = 0; k < kept.size(); ++k)
      state(states[kept[k]], child(std::string("/states"), kept[k]), c.states_[k]);
    // Nested lists are read before the top-level one, so for the same source state its nested
    // transitions take priority.
    for (size_t k = 0; k < kept.size(); ++k) {
      const Json& s = states[kept[k]];
      if (!s.contains("transitions")) continue;
      const std::string tp = child(child(std::string("/states"), kept[k]), "transitions");
      if (!s["transitions"].is_array()) {
        report.error(tp, "expected an array of transitions");
        continue;
      }
      for (size_t i = 0; i < s["transitions"].size(); ++i)
        transition(s["transitions"][i], child(tp, i), static_cast<int>(k));
    }
    if (j.contains("transitions")) {
      if (!j["transitions"].is_array()) {
        report.error("/transitions", "expected an array of transitions");
      } else {
        for (size_t i = 0; i < j["transitions"].size(); ++i)
          transition(j["transitions"][i], child(std::string("/transitions"), i), std::nullopt);
      }
    }
    if (j.contains("defaultState")) {
      const Json& d = j["defaultState"];
      int idx = d.is_string() ? c.findState(d.get<std::string>()) : -1;
      // Without a valid name defaultState_ stays 0, the first state that was kept, which need not
      // be the first one written.
      if (idx < 0)
        report.error("/defaultState", "no such state; the first state is the default");
      else
        c.defaultState_ = idx;
    }
    // Needs the clips that state() loaded, so it cannot run earlier.
    properties();
    return true;
  }
};

std::shared_ptr<AnimatorController> AnimatorController::parse(std::string_view jsonText,
                                                              const std::string& label) {
  Report report{label};
  auto j = anim_json::parseText(jsonText, report);
  if (!j) return nullptr;
  // Filled on the side and handed out only if run() succeeds, so callers do not see a half-built
  // controller.
  auto controller = std::make_shared<AnimatorController>();
  ControllerParser parser{*controller, report};
  if (!parser.run(*j)) return nullptr;
  controller->setAssetPath(label);
  return controller;
}

std::shared_ptr<AnimatorController> AnimatorController::loadFile(const std::filesystem::path& file,
                                                                 const std::string& assetPath) {
  // Takes only the errors of reading the file; parse() makes its own report under the same label,
  // so both name the asset path and not the path on disk.
  Report report{assetPath};
  auto text = anim_json::readFile(file, report);
  if (!text) return nullptr;
  return parse(*text, assetPath);
}

}  // namespace engine
