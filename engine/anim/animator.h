// Animator: the component that plays an AnimatorController on its object. Game code sets the
// controller's parameters (setBool, setFloat, setInteger, setTrigger) or jumps to a state by
// name (play, crossFade); once per frame, in the animation step (after update(), routines and
// invokes, before lateUpdate), the AnimSystem advances every active and enabled animator:
//   1. a pending play() switches state;
//   2. time moves on (frame step x animator speed x state speed) and the animation events the
//      playhead passed fire, in time order, each exactly once per pass, also across loop wraps
//      and long frames;
//   3. the state behaviours of the playing state(s) get onStateUpdate;
//   4. a finished blend ends: the state blended out gets onStateExit;
//   5. transitions are checked (any-state ones first, then the current state's, in file order;
//      while a blend runs only any-state transitions may cut in); the first that holds fires,
//      consumes its triggers, and enters its destination (onStateEnter) — at once, or blending
//      over its duration;
//   6. the clips are sampled and blended and written to the transforms and active flags.
// A state a transition enters gets its first onStateUpdate in the next step; the first state,
// and a play() target, are entered at the start of a step and updated in it.
//
// Switching the component off (setEnabled(false)) freezes it: no time, no transitions, no
// behaviour calls, no events, the pose kept; switching it on carries on where it stopped.
// Deactivating its object instead resets it, as a fresh object would be: parameters go back to
// their defaults and the default state starts again when it next plays (keepStateOnDisable
// keeps everything instead). Parameters set on a name the controller does not have, or with the
// wrong type, are ignored with one warning per name and animator. Main thread only.
#pragma once

#include "engine/anim/animator_controller.h"
#include "engine/anim/state_machine_behaviour.h"
#include "engine/core/component.h"
#include "engine/core/reflection.h"

#include <memory>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

namespace engine {

class AnimSystem;
class AnimationClip;
struct AnimationEvent;

enum class AnimatorUpdateMode {
  Normal,        // scaled game time: stands still at time scale 0
  UnscaledTime,  // real time: menus that animate while the game is paused
};

template <>
struct EnumNames<AnimatorUpdateMode> {
  static const std::vector<std::string>* names() {
    static const std::vector<std::string> n{"Normal", "UnscaledTime"};
    return &n;
  }
};

class Animator : public Component {
 public:
  Animator();
  ~Animator() override;

  // Designer fields.
  std::shared_ptr<AnimatorController> controller;  // "controller": "anim/humanoid.controller.json"
  float speed = 1;                                 // playback multiplier; negative counts as 0
  AnimatorUpdateMode updateMode = AnimatorUpdateMode::Normal;
  bool keepStateOnDisable = false;

  static constexpr const char* kTypeName = "Animator";
  static void reflect(TypeBuilder<Animator>& t);

  // Replaces the controller: parameters take its defaults and its default state starts.
  void setController(std::shared_ptr<AnimatorController> c);

  // Parameters. Getters of an unknown name return false / 0 (with the same one-time warning).
  void setBool(std::string_view name, bool value);
  void setFloat(std::string_view name, float value);
  void setInteger(std::string_view name, int value);
  void setTrigger(std::string_view name);
  void resetTrigger(std::string_view name);
  bool getBool(std::string_view name) const;  // bools and triggers
  float getFloat(std::string_view name) const;
  int getInteger(std::string_view name) const;
  bool hasParameter(std::string_view name) const;

  // Jumps to a state at the next animation step (no blend, no transition checks for that step's
  // start); normalizedTime 0 is its start. An unknown name logs a warning and changes nothing.
  void play(std::string_view stateName, float normalizedTime = 0);
  // Blends from what plays now into the state over `seconds`.
  void crossFade(std::string_view stateName, float seconds, float normalizedTime = 0);

  // What plays. During a blend the current state is the one blended out and the next state the
  // one blended in; outside a blend there is no next state.
  std::string_view currentStateName() const;  // "" before the first step or without a controller
  float currentNormalizedTime() const;
  bool isInTransition() const { return blending_; }
  std::string_view nextStateName() const;
  AnimatorStateInfo currentStateInfo() const;
  AnimatorStateInfo nextStateInfo() const;

  // The first behaviour of type T on any state (instances exist once the animator has stepped).
  template <class T>
  T* getBehaviour() const {
    for (auto& list : behaviours_)
      for (auto& b : list)
        if (auto* t = dynamic_cast<T*>(b.get())) return t;
    return nullptr;
  }

  // Looks the animated descendants up again and takes their present pose as the rest pose
  // (after a rig was rebuilt in code).
  void rebind();

  // One animation step of `dt` seconds (already chosen by the update mode). Called by
  // AnimSystem; tests may call it directly for steps longer than a frame.
  void advance(float dt);

  void onEnable() override;
  void onDisable() override;

 private:
  struct Playback {
    int state = -1;
    double time = 0;      // seconds of state time since it was entered (grows past the length)
    double prevTime = 0;  // before this step's advance
    bool fresh = true;    // the next advance also fires events at its start time
  };
  struct ParamValue {
    float f = 0;
    int i = 0;
    bool b = false;
  };
  struct Bound {
    ObjectHandle target;  // the descendant's Transform; active flags act on its GameObject
    ClipProperty property;
    Vector3 restVector;
    Quaternion restRotation;
    bool restActive = true;
  };
  struct Sample {
    Vector3 v;
    Quaternion q;
    bool active = true;
  };
  enum class Pending { None, Play, CrossFade };

  void bind();
  void resetParameters();
  void restart();
  int lookupParameter(std::string_view name, AnimatorParameterType wanted, const char* call) const;
  AnimatorStateInfo infoOf(const Playback& p) const;
  float stateSpeed(int state) const;
  void enterState(Playback& p, int state, float normalizedTime);
  using StateCall = void (StateMachineBehaviour::*)(Animator&, const AnimatorStateInfo&, int);
  void callBehaviours(const Playback& p, const char* call, StateCall method);
  void callEnter(const Playback& p);
  void callUpdate(const Playback& p);
  void callExit(const Playback& p);
  bool stepState(Playback& p, float dt);  // false when the animator stopped during its events
  bool fireEvents(const Playback& p, double from, double to, bool inclusive);
  bool dispatchEvent(const AnimationEvent& e, const AnimationClip& clip);
  void ensureBound();
  void step(float dt, ObjectHandle self);
  bool running(ObjectHandle self) const;
  void playOp(const std::string& state) { play(state); }
  void setTriggerOp(const std::string& name) { setTrigger(name); }
  void resetTriggerOp(const std::string& name) { resetTrigger(name); }
  bool conditionsHold(const AnimatorTransition& t) const;
  bool exitTimeReached(const AnimatorTransition& t, const Playback& p) const;
  const AnimatorTransition* pickTransition() const;
  void startTransition(const AnimatorTransition& t);
  void beginBlend(int state, float seconds, float normalizedTime);
  void sampleInto(const Playback& p, std::vector<Sample>& out, std::vector<char>& has) const;
  void applyPose();
  void warnOnce(const std::string& key, const std::string& message) const;

  AnimSystem* system_ = nullptr;
  friend class AnimSystem;
  int systemIndex_ = -1;

  const AnimatorController* boundController_ = nullptr;
  std::shared_ptr<AnimatorController> keepAlive_;  // the bound controller, even if the field changes
  std::vector<ParamValue> params_;
  std::vector<std::vector<std::unique_ptr<StateMachineBehaviour>>> behaviours_;
  std::vector<Bound> bound_;
  std::vector<Sample> sampleA_, sampleB_;
  std::vector<char> hasA_, hasB_;
  Playback current_;
  Playback next_;
  bool blending_ = false;
  float blendElapsed_ = 0;
  float blendDuration_ = 0;
  bool started_ = false;
  bool sourceExited_ = false;  // a blend into the same state already sent the source its exit
  bool needsBind_ = true;
  bool inStep_ = false;
  Pending pending_ = Pending::None;
  std::string pendingState_;
  float pendingTime_ = 0;
  float pendingDuration_ = 0;
  mutable std::unordered_set<std::string> warned_;
};

}  // namespace engine
