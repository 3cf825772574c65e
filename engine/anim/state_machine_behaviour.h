// StateMachineBehaviour: game code attached to one state of an animator controller. The
// animator calls onStateEnter when the state starts playing, onStateUpdate once per animation
// step while it plays (also while it blends in or out), and onStateExit when it stops playing.
// The melee enemies are driven this way: their controller's states carry small behaviours that
// steer the enemy and set the controller's parameters.
//
// Behaviours are plain classes, not components: each Animator creates its own instances, one
// per entry in a state's "behaviours" list of the controller file, through the registry below.
// A behaviour type registers once at start-up, with the designer fields the controller file may
// set (bool, int, float, string, Vector3):
//
//     class IdleBehaviour : public engine::StateMachineBehaviour {
//      public:
//       float chaseRange = 10;
//       static void reflect(engine::StateBehaviourBuilder<IdleBehaviour>& t) {
//         t.field("chaseRange", &IdleBehaviour::chaseRange);
//       }
//       void onStateUpdate(engine::Animator& a, const engine::AnimatorStateInfo& s, int layer) override;
//     };
//     engine::StateBehaviourRegistry::instance().add<IdleBehaviour>("IdleBehaviour");
//
// Instances live as long as the animator's binding to its controller (until the controller is
// replaced or the animator is destroyed). Main thread only; callbacks run inside the animation
// step of the frame (after routines and invokes, before lateUpdate).
#pragma once

#include "engine/math/vector3.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <variant>
#include <vector>

namespace engine {

class Animator;

// What a behaviour learns about the state it belongs to.
struct AnimatorStateInfo {
  std::string_view name;     // the state's name in the controller
  int index = -1;            // the state's position in the controller, -1 for none
  float normalizedTime = 0;  // 0 at the start, 1 at the end of the first pass, 2.5 mid third loop
  float length = 0;          // seconds of one pass at speed 1
  float speed = 1;           // the state's speed multiplier (state speed x speed parameter)
  bool loop = false;
  bool isName(std::string_view n) const { return name == n; }
};

class StateMachineBehaviour {
 public:
  virtual ~StateMachineBehaviour() = default;
  // layerIndex is always 0: controllers have one layer.
  virtual void onStateEnter(Animator& animator, const AnimatorStateInfo& state, int layerIndex) {}
  virtual void onStateUpdate(Animator& animator, const AnimatorStateInfo& state, int layerIndex) {}
  virtual void onStateExit(Animator& animator, const AnimatorStateInfo& state, int layerIndex) {}
};

// A value a controller file gives a behaviour field.
using StateBehaviourValue = std::variant<bool, int, float, std::string, Vector3>;

enum class StateBehaviourFieldKind { Bool, Int, Float, String, Vector3 };

struct StateBehaviourField {
  std::string name;
  StateBehaviourFieldKind kind;
  std::function<void*(StateMachineBehaviour&)> address;
  // Stores `value` converted to the field's kind; false when it does not fit (a string for a
  // float, say), leaving the field as it was.
  bool assign(StateMachineBehaviour& b, const StateBehaviourValue& value) const;
};

struct StateBehaviourType {
  std::string name;
  std::function<std::unique_ptr<StateMachineBehaviour>()> create;
  std::vector<StateBehaviourField> fields;
  const StateBehaviourField* findField(std::string_view n) const;
};

template <class T>
class StateBehaviourBuilder {
 public:
  explicit StateBehaviourBuilder(StateBehaviourType& type) : type_(type) {}
  template <class F>
  StateBehaviourBuilder& field(std::string name, F T::*member) {
    StateBehaviourField f;
    f.name = std::move(name);
    f.kind = kindOf<F>();
    f.address = [member](StateMachineBehaviour& b) -> void* { return &(static_cast<T&>(b).*member); };
    type_.fields.push_back(std::move(f));
    return *this;
  }

 private:
  template <class F>
  static constexpr StateBehaviourFieldKind kindOf() {
    if constexpr (std::is_same_v<F, bool>)
      return StateBehaviourFieldKind::Bool;
    else if constexpr (std::is_same_v<F, int>)
      return StateBehaviourFieldKind::Int;
    else if constexpr (std::is_same_v<F, float>)
      return StateBehaviourFieldKind::Float;
    else if constexpr (std::is_same_v<F, std::string>)
      return StateBehaviourFieldKind::String;
    else {
      static_assert(std::is_same_v<F, Vector3>, "behaviour fields are bool, int, float, string or Vector3");
      return StateBehaviourFieldKind::Vector3;
    }
  }
  StateBehaviourType& type_;
};

class StateBehaviourRegistry {
 public:
  static StateBehaviourRegistry& instance();

  // Registers T under `name` (with its fields from T::reflect when it has one). Registering a
  // name again replaces the earlier type.
  template <class T>
  StateBehaviourType& add(std::string name) {
    static_assert(std::is_base_of_v<StateMachineBehaviour, T>,
                  "state behaviours derive StateMachineBehaviour");
    auto type = std::make_unique<StateBehaviourType>();
    type->name = name;
    type->create = [] { return std::unique_ptr<StateMachineBehaviour>(new T()); };
    if constexpr (requires(StateBehaviourBuilder<T> & b) { T::reflect(b); }) {
      StateBehaviourBuilder<T> builder(*type);
      T::reflect(builder);
    }
    StateBehaviourType& ref = *type;
    types_[std::move(name)] = std::move(type);
    return ref;
  }
  const StateBehaviourType* find(std::string_view name) const;

 private:
  std::unordered_map<std::string, std::unique_ptr<StateBehaviourType>> types_;
};

}  // namespace engine
