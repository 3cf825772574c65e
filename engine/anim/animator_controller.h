// AnimatorController: the shared, immutable state machine an Animator plays. It names the
// parameters game code sets (bool, float, int, trigger, with defaults), the states (a clip, a
// speed, looping, the state behaviours to create), the default state, and the transitions from a
// state or from any state, each with conditions on parameters, an optional exit time and a blend
// duration.
//
// Controllers are JSON files under assets/ ("anim/humanoid.controller.json", format in
// assets/anim/README.md), loaded through AssetDatabase::instance().load<AnimatorController>().
// A file that cannot be used logs "file: /json/path: what is wrong" and loads as nullptr (an
// animator without a controller stays idle); a single bad state, transition or condition is
// reported and left out. State behaviour types are looked up by name when an animator binds the
// controller, so game code may register them after the file was read. Main thread only.
#pragma once

#include "engine/anim/state_machine_behaviour.h"
#include "engine/core/reflection.h"

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace engine {

class AnimationClip;
enum class ClipProperty;

enum class AnimatorParameterType { Float, Int, Bool, Trigger };

struct AnimatorParameter {
  std::string name;
  AnimatorParameterType type = AnimatorParameterType::Bool;
  float defaultFloat = 0;
  int defaultInt = 0;
  bool defaultBool = false;  // bools and triggers
};

enum class ConditionMode {
  If,        // bool true, or trigger set
  IfNot,     // bool false
  Greater,   // float or int above threshold
  Less,      // float or int below threshold
  Equals,    // int equal to threshold
  NotEqual,  // int not equal to threshold
};

struct AnimatorCondition {
  int parameter = -1;  // index into parameters()
  ConditionMode mode = ConditionMode::If;
  float threshold = 0;
};

struct AnimatorTransition {
  static constexpr int kAnyState = -1;
  int from = kAnyState;  // state index, or kAnyState
  int to = 0;
  std::vector<AnimatorCondition> conditions;  // all must hold; trigger ones are consumed on firing
  bool hasExitTime = false;
  float exitTime = 1;  // normalised time of the source; below 1 on a looping state: each pass crossing it
  float duration = 0;  // blend seconds; 0 switches at once
  float offset = 0;    // normalised time the destination starts at
  bool canTransitionToSelf = false;  // any-state transitions only
  std::string jsonPath;              // where it was written, for messages
};

// One entry of a state's behaviour list, resolved against the registry when an animator binds.
struct StateBehaviourDef {
  std::string type;
  std::vector<std::pair<std::string, StateBehaviourValue>> fields;
  std::string jsonPath;
};

// Something the controller's clips animate: one property of one descendant.
struct AnimatedProperty {
  std::string path;
  ClipProperty property;
};

struct AnimatorState {
  std::string name;
  std::shared_ptr<const AnimationClip> clip;  // may be empty: the state then lasts 1 s and poses nothing
  float speed = 1;
  int speedParameter = -1;  // float parameter multiplying the speed, -1 for none
  bool loop = false;        // the clip's own flag unless the state says otherwise
  std::vector<StateBehaviourDef> behaviours;
  std::vector<int> transitions;    // indices into transitions(), in priority order
  std::vector<int> curveProperty;  // clip curve i animates properties()[curveProperty[i]]

  // Seconds of one pass: the clip's length, or 1 s without a (non-empty) clip.
  float length() const;
};

class AnimatorController : public AssetBase {
 public:
  static std::shared_ptr<AnimatorController> parse(std::string_view jsonText, const std::string& label);
  // The AssetDatabase loader.
  static std::shared_ptr<AnimatorController> loadFile(const std::filesystem::path& file,
                                                      const std::string& assetPath);

  const std::vector<AnimatorParameter>& parameters() const { return parameters_; }
  const std::vector<AnimatorState>& states() const { return states_; }
  const std::vector<AnimatorTransition>& transitions() const { return transitions_; }
  const std::vector<int>& anyStateTransitions() const { return anyState_; }
  const std::vector<AnimatedProperty>& properties() const { return properties_; }
  int defaultState() const { return defaultState_; }

  int findParameter(std::string_view name) const;  // -1 when absent
  int findState(std::string_view name) const;      // -1 when absent

 private:
  friend struct ControllerParser;
  std::vector<AnimatorParameter> parameters_;
  std::vector<AnimatorState> states_;
  std::vector<AnimatorTransition> transitions_;
  std::vector<int> anyState_;
  std::vector<AnimatedProperty> properties_;
  int defaultState_ = 0;
  // Looked up by string_view every frame (setBool and friends): no key string is made.
  struct NameHash {
    using is_transparent = void;
    size_t operator()(std::string_view s) const noexcept { return std::hash<std::string_view>{}(s); }
  };
  std::unordered_map<std::string, int, NameHash, std::equal_to<>> parameterIndex_;
  std::unordered_map<std::string, int, NameHash, std::equal_to<>> stateIndex_;
};

}  // namespace engine
