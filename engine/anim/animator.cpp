/*
 * Plays an AnimatorController on one object: a step moves the playheads, fires the clip events
 * they pass, runs the state behaviours, follows a transition and writes the pose to the
 * transforms. Binding first resolves the controller's states, parameters and animated properties
 * into arrays that share its indexes. play() and crossFade() only record a request, which the next
 * step takes up. One playback holds the current state and a second the state blending in. Game
 * callbacks may disable, rebind or destroy the animator in mid-step, so the code checks running()
 * after them and unwinds as soon as it is false.
 */
#include "engine/anim/animator.h"

#include "engine/anim/anim_system.h"
#include "engine/anim/animation_clip.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/warn_once.h"
#include "engine/math/mathf.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

// A frame far longer than a loop of a short clip would otherwise fire its events thousands of
// times; past this many passes in one step only the last ones fire.
constexpr long kMaxPassesPerStep = 64;

const char* parameterTypeName(AnimatorParameterType t) {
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

// Runs a game callback the way the engine runs its own: a missing reference or an exception is
// logged once and the frame goes on.
template <class F>
void guardedCall(Component* c, const char* name, F&& f) {
  // Without a current engine the callback runs bare, so an exception it throws reaches the caller.
  if (Engine* e = Engine::current())
    e->guarded(c, name, std::forward<F>(f));
  else
    f();
}

}  // namespace

Animator::Animator() = default;

Animator::~Animator() {
  if (system_ && systemIndex_ >= 0) system_->remove(*this);
}

void Animator::reflect(TypeBuilder<Animator>& t) {
  t.field("controller", &Animator::controller);
  t.field("speed", &Animator::speed);
  t.field("updateMode", &Animator::updateMode);
  t.field("keepStateOnDisable", &Animator::keepStateOnDisable);
  // For interface bindings and animation events: buttons that play a state or pull a trigger.
  t.op("Play", &Animator::playOp);
  t.op("SetTrigger", &Animator::setTriggerOp);
  t.op("ResetTrigger", &Animator::resetTriggerOp);
}

// ---------------------------------------------------------------------------------------------
// Lifecycle

void Animator::onEnable() {
  Engine* e = Engine::current();
  AnimSystem* s = e ? e->system<AnimSystem>() : nullptr;
  if (!s) {
    // The key is the same for every animator, so a scene full of them logs this once. The
    // component stays enabled but is not registered, so the system does not advance it.
    if (engine::warnOnce("animator.noSystem")) {
      Log::warning(
          "Animator on '{}' is enabled but the engine has no animation system (installAnim); it will not "
          "play",
          name());
    }
    return;
  }
  s->add(*this);
}

void Animator::onDisable() {
  if (system_) system_->remove(*this);
  // Still enabled means the object went inactive (or is going away): like a fresh object, it
  // starts over when it comes back. Switching only the component off freezes it instead.
  if (enabled() && !keepStateOnDisable) {
    // No onStateExit is called here. restart() also drops a play() or crossFade() that no step has
    // taken up yet.
    resetParameters();
    restart();
  }
}

// Only marks the change. Outside a step, the next parameter or state call binds the new
// controller. Inside a step, lookups keep going to the old one until the step has ended.
void Animator::setController(std::shared_ptr<AnimatorController> c) {
  controller = std::move(c);
  needsBind_ = true;
}

void Animator::rebind() { needsBind_ = true; }

void Animator::ensureBound() {
  // Never in the middle of a step: its behaviours and clips are in use. A controller replaced by
  // a callback is bound at the start of the next step (running() ends this one).
  if (inStep_) return;
  // The pointer comparison also catches code that assigns the `controller` field directly without
  // calling setController().
  if (needsBind_ || controller.get() != boundController_) bind();
}

// Forgets playback without telling the behaviours. With started_ false, the next step enters the
// requested state or, failing that, the default one.
void Animator::restart() {
  started_ = false;
  blending_ = false;
  sourceExited_ = false;
  current_ = Playback{};
  next_ = Playback{};
  pending_ = Pending::None;
}

// Keeps params_ parallel to the controller's parameters(), so an index from findParameter() is
// valid in both. With no controller bound the list stays empty.
void Animator::resetParameters() {
  params_.clear();
  if (!boundController_) return;
  for (const AnimatorParameter& p : boundController_->parameters())
    params_.push_back(ParamValue{p.defaultFloat, p.defaultInt, p.defaultBool});
}

// Builds what a step reaches by index: behaviours_ by state, params_ by parameter, bound_ and the
// sample buffers by animated property. Binding again discards parameter values and playback, and
// the state that was playing gets no onStateExit. Must not run during a step, which holds
// references into these arrays.
void Animator::bind() {
  needsBind_ = false;
  // Keeps the bound controller alive if a callback replaces `controller` in mid-step:
  // boundController_ is a raw pointer, and the rest of the step still reads through it.
  keepAlive_ = controller;
  boundController_ = controller.get();
  behaviours_.clear();
  bound_.clear();
  Pending keepPending = pending_;
  restart();
  pending_ = keepPending;  // a play() asked for before the first step still happens
  resetParameters();
  if (!boundController_) return;
  const AnimatorController& c = *boundController_;
  const std::string& file = c.assetPath();

  behaviours_.resize(c.states().size());
  auto& registry = StateBehaviourRegistry::instance();
  for (size_t s = 0; s < c.states().size(); ++s) {
    const AnimatorState& state = c.states()[s];
    for (const StateBehaviourDef& def : state.behaviours) {
      const StateBehaviourType* type = registry.find(def.type);
      if (!type) {
        warnOnce(
            "behaviour:" + def.type,
            fmt::format("{}: {}: state behaviour type '{}' is not registered; state '{}' runs without it",
                        file, def.jsonPath, def.type, state.name));
        // Only this behaviour is dropped. The state still plays and its other behaviours are still
        // created.
        continue;
      }
      auto instance = type->create();
      // Fields the definition does not mention are left as create() set them. An unknown or
      // ill-fitting one is reported and the rest are still applied.
      for (const auto& [fieldName, value] : def.fields) {
        const StateBehaviourField* f = type->findField(fieldName);
        if (!f) {
          warnOnce("field:" + def.type + "." + fieldName,
                   fmt::format("{}: {}/{}: {} has no field '{}'", file, def.jsonPath, fieldName, def.type,
                               fieldName));
        } else if (!f->assign(*instance, value)) {
          warnOnce("field:" + def.type + "." + fieldName,
                   fmt::format("{}: {}/{}: the value does not fit the field's type; it keeps its default",
                               file, def.jsonPath, fieldName));
        }
      }
      behaviours_[s].push_back(std::move(instance));
    }
  }

  for (const AnimatedProperty& prop : c.properties()) {
    // An entry is pushed even when the path is not found, because curves address bound_ by
    // property index and a gap would shift the later ones. Its target stays unset and applyPose()
    // passes over it.
    Bound b;
    b.property = prop.property;
    Transform* t = prop.path.empty() ? &transform() : transform().find(prop.path);
    if (!t) {
      warnOnce("path:" + prop.path,
               fmt::format("Animator on '{}': {} animates '{}', which this object does not have", name(),
                           file, prop.path));
    } else {
      b.target = t->handle();
      // The rest pose is whatever the transform holds at this moment, so a rebind in the middle of
      // an animation takes the animated values as the new rest.
      b.restVector = prop.property == ClipProperty::Scale ? t->localScale() : t->localPosition();
      b.restRotation = t->localRotation();
      b.restActive = t->gameObject().activeSelf();
    }
    bound_.push_back(b);
  }
  // Sized to match bound_, since sampleInto() writes by property index with no bounds check.
  sampleA_.assign(bound_.size(), Sample{});
  sampleB_.assign(bound_.size(), Sample{});
  hasA_.assign(bound_.size(), 0);
  hasB_.assign(bound_.size(), 0);
}

// Logs a message once per key and animator. bind() leaves warned_ alone, so rebinding does not
// repeat old warnings.
void Animator::warnOnce(const std::string& key, const std::string& message) const {
  if (warned_.insert(key).second) Log::warning(message);
}

// Tells whether the current step may go on after a callback. The handle must be taken before the
// callback, because `this` may be gone afterwards. On false the caller must return without
// touching any member.
bool Animator::running(ObjectHandle self) const {
  // The callback may have destroyed the animator outright: look it up before touching it.
  if (Object::resolve(self) != this) return false;
  return isActiveAndEnabled() && !needsBind_ && controller.get() == boundController_;
}

// ---------------------------------------------------------------------------------------------
// Parameters

int Animator::lookupParameter(std::string_view paramName, AnimatorParameterType wanted,
                              const char* call) const {
  // Even a const query may bind here. Binding first matters for the setters: a value set right
  // after setController() lands in the new parameters instead of being wiped by a later bind.
  const_cast<Animator*>(this)->ensureBound();
  // The warn-once key is built only on the way to a warning: a found parameter costs no string.
  auto warn = [&](const std::string& message) { warnOnce("param:" + std::string(paramName), message); };
  if (!boundController_) {
    warn(fmt::format("Animator on '{}' has no controller; {}(\"{}\") is ignored", name(), call, paramName));
    return -1;
  }
  int i = boundController_->findParameter(paramName);
  if (i < 0) {
    warn(fmt::format("Animator on '{}': {} has no parameter '{}'; {} is ignored", name(),
                     boundController_->assetPath(), paramName, call));
    return -1;
  }
  AnimatorParameterType type = boundController_->parameters()[i].type;
  // getBool also reads triggers.
  bool fits =
      type == wanted || (wanted == AnimatorParameterType::Bool && type == AnimatorParameterType::Trigger &&
                         std::string_view(call) == "getBool");
  if (!fits) {
    warn(fmt::format("Animator on '{}': parameter '{}' of {} is a {}, not a {}; {} is ignored", name(),
                     paramName, boundController_->assetPath(), parameterTypeName(type),
                     parameterTypeName(wanted), call));
    return -1;
  }
  // Valid for both parameters() and params_. The setters ignore a result of -1, and the getters
  // turn it into false or 0.
  return i;
}

void Animator::setBool(std::string_view n, bool value) {
  if (int i = lookupParameter(n, AnimatorParameterType::Bool, "setBool"); i >= 0) params_[i].b = value;
}
void Animator::setFloat(std::string_view n, float value) {
  // An infinite value used as a speed parameter would send the playhead to infinity, and NaN makes
  // every comparison false.
  if (!std::isfinite(value)) value = 0;
  if (int i = lookupParameter(n, AnimatorParameterType::Float, "setFloat"); i >= 0) params_[i].f = value;
}
void Animator::setInteger(std::string_view n, int value) {
  if (int i = lookupParameter(n, AnimatorParameterType::Int, "setInteger"); i >= 0) params_[i].i = value;
}
// The trigger stays set until a transition that tests it starts, resetTrigger() clears it or the
// parameters are reset. Setting it twice before then counts once.
void Animator::setTrigger(std::string_view n) {
  if (int i = lookupParameter(n, AnimatorParameterType::Trigger, "setTrigger"); i >= 0) params_[i].b = true;
}
void Animator::resetTrigger(std::string_view n) {
  if (int i = lookupParameter(n, AnimatorParameterType::Trigger, "resetTrigger"); i >= 0)
    params_[i].b = false;
}
bool Animator::getBool(std::string_view n) const {
  int i = lookupParameter(n, AnimatorParameterType::Bool, "getBool");
  return i >= 0 && params_[i].b;
}
float Animator::getFloat(std::string_view n) const {
  int i = lookupParameter(n, AnimatorParameterType::Float, "getFloat");
  return i >= 0 ? params_[i].f : 0.0f;
}
int Animator::getInteger(std::string_view n) const {
  int i = lookupParameter(n, AnimatorParameterType::Int, "getInteger");
  return i >= 0 ? params_[i].i : 0;
}
bool Animator::hasParameter(std::string_view n) const {
  const_cast<Animator*>(this)->ensureBound();
  return boundController_ && boundController_->findParameter(n) >= 0;
}

// ---------------------------------------------------------------------------------------------
// State queries and jumps

void Animator::play(std::string_view stateName, float normalizedTime) {
  crossFade(stateName, 0.0f, normalizedTime);
}

// Checks the name now but jumps only at the start of the next step, so it can be called from
// behaviours and event handlers. There is one request slot: a second call before that step
// replaces the first. Zero or negative seconds make it a plain jump.
void Animator::crossFade(std::string_view stateName, float seconds, float normalizedTime) {
  ensureBound();
  if (!boundController_ || boundController_->findState(stateName) < 0) {
    warnOnce("state:" + std::string(stateName),
             fmt::format("Animator on '{}': {} has no state '{}'; the call is ignored", name(),
                         boundController_ ? boundController_->assetPath() : std::string("(no controller)"),
                         stateName));
    return;
  }
  pending_ = seconds > 0 ? Pending::CrossFade : Pending::Play;
  pendingState_ = std::string(stateName);
  pendingTime_ = normalizedTime;
  pendingDuration_ = seconds;
}

AnimatorStateInfo Animator::infoOf(const Playback& p) const {
  AnimatorStateInfo info;
  if (!boundController_ || p.state < 0) return info;
  const AnimatorState& s = boundController_->states()[p.state];
  info.name = s.name;
  info.index = p.state;
  info.length = s.length();
  // Not wrapped for looping states: 5 s into a 2 s loop gives 2.5, two full passes and a half.
  info.normalizedTime = static_cast<float>(p.time / info.length);
  info.speed = stateSpeed(p.state);
  info.loop = s.loop;
  return info;
}

std::string_view Animator::currentStateName() const { return infoOf(current_).name; }
float Animator::currentNormalizedTime() const { return infoOf(current_).normalizedTime; }
std::string_view Animator::nextStateName() const {
  return blending_ ? infoOf(next_).name : std::string_view();
}
AnimatorStateInfo Animator::currentStateInfo() const { return infoOf(current_); }
AnimatorStateInfo Animator::nextStateInfo() const { return blending_ ? infoOf(next_) : AnimatorStateInfo{}; }

// The state's own speed times its speed parameter, if it has one: 2 with a parameter of 0.5 gives
// 1. A negative product becomes 0, so a state can pause but not run backwards.
float Animator::stateSpeed(int state) const {
  const AnimatorState& s = boundController_->states()[state];
  float v = s.speed;
  if (s.speedParameter >= 0 && s.speedParameter < static_cast<int>(params_.size()))
    v *= params_[s.speedParameter].f;
  return std::max(0.0f, v);
}

// ---------------------------------------------------------------------------------------------
// Behaviour calls

void Animator::callBehaviours(const Playback& p, const char* call, StateCall method) {
  if (p.state < 0) return;
  const ObjectHandle self = handle();
  // Taken once before the loop, so every behaviour in the list gets the same figures even if an
  // earlier one changes a speed parameter.
  const AnimatorStateInfo info = infoOf(p);
  auto& list = behaviours_[p.state];
  // One behaviour may switch the animator off, replace its controller or destroy it: the
  // others of the state then hear nothing more this step.
  for (size_t i = 0; i < list.size(); ++i) {
    StateMachineBehaviour* b = list[i].get();
    guardedCall(this, call, [&] { (b->*method)(*this, info, 0); });
    if (!running(self)) return;
  }
}

void Animator::callEnter(const Playback& p) {
  callBehaviours(p, "onStateEnter", &StateMachineBehaviour::onStateEnter);
}
void Animator::callUpdate(const Playback& p) {
  callBehaviours(p, "onStateUpdate", &StateMachineBehaviour::onStateUpdate);
}
void Animator::callExit(const Playback& p) {
  callBehaviours(p, "onStateExit", &StateMachineBehaviour::onStateExit);
}

// Places the playhead, with a negative start clamped to 0: 0.5 in a state of length 2 starts at 1
// s. prevTime equals time, so no exit time counts as crossed yet, and `fresh` makes the first step
// include events exactly at the start.
void Animator::enterState(Playback& p, int state, float normalizedTime) {
  p.state = state;
  p.time = std::max(0.0f, normalizedTime) * boundController_->states()[state].length();
  p.prevTime = p.time;
  p.fresh = true;
}

// ---------------------------------------------------------------------------------------------
// Events

bool Animator::dispatchEvent(const AnimationEvent& e, const AnimationClip& clip) {
  const ObjectHandle self = handle();
  GameObject& go = gameObject();
  bool received = false;
  // By index: a handler may add components to the object.
  for (size_t i = 0;; ++i) {
    Component* c = go.componentAt(i);
    if (!c) break;
    const TypeInfo* type = c->typeInfo();
    if (!type || !type->findOp(e.function)) continue;
    received = true;
    callOperation(*c, e.function, e.argument);
    // Between components only destruction ends the loop. If a handler merely disables the
    // animator, the remaining components still get this event, and the running() below then stops
    // the step.
    if (Object::resolve(self) != this) return false;
  }
  if (!received)
    warnOnce("event:" + e.function,
             fmt::format("Animation event '{}' of {} at {} s: no component on '{}' has that operation",
                         e.function, clip.assetPath(), e.time, name()));
  return running(self);
}

// Fires the clip's events in (from, to], or [from, to] when inclusive. The open lower end keeps an
// event that falls exactly on a step boundary from firing in both steps. Returns false when a
// handler has ended the step.
bool Animator::fireEvents(const Playback& p, double from, double to, bool inclusive) {
  const AnimationClip* clip = boundController_->states()[p.state].clip.get();
  if (!clip || clip->events().empty() || to < from) return true;
  const bool loop = boundController_->states()[p.state].loop;
  const double length = clip->length();
  auto passed = [&](double t) { return (inclusive ? t >= from : t > from) && t <= to; };
  // A looping clip of almost no length is treated as a single pass, because the pass count below
  // divides by the length.
  if (!loop || length <= 1e-4) {
    const double end = std::max(length, 0.0);
    // The playhead runs on past the end, so both ends are clamped. With a 1 s clip, a step from
    // 0.9 to 1.1 fires an event at 1.0; the next, from 1.1 to 1.2, becomes the empty range (1, 1].
    const double a = std::min(from, end), b = std::min(to, end);
    for (const AnimationEvent& e : clip->events()) {
      if (!((inclusive ? e.time >= a : e.time > a) && e.time <= b)) continue;
      if (!dispatchEvent(e, *clip)) return false;
    }
    return true;
  }
  // Event times are laid out along the unwrapped playhead, pass by pass. For a 2 s loop stepped
  // from 1.5 to 4.5, passes 0 to 2 are visited, and an event at 0.5 fires at 2.5 and at 4.5 but
  // not at 0.5.
  long first = static_cast<long>(std::floor(from / length));
  const long last = static_cast<long>(std::floor(to / length));
  // With a 0.5 s loop, a step from 0 to 50 s has last = 100, so first moves from 0 to 36 and the
  // earlier passes are skipped.
  if (last - first > kMaxPassesPerStep) first = last - kMaxPassesPerStep;
  for (long k = first; k <= last; ++k) {
    const double base = static_cast<double>(k) * length;
    for (const AnimationEvent& e : clip->events()) {
      if (!passed(base + e.time)) continue;
      if (!dispatchEvent(e, *clip)) return false;
    }
  }
  return true;
}

bool Animator::stepState(Playback& p, float dt) {
  if (p.state < 0) return true;
  p.prevTime = p.time;
  p.time += static_cast<double>(dt) * stateSpeed(p.state);
  const bool inclusive = p.fresh;
  // Cleared before the events go out, so only the first step after entering a state uses the
  // inclusive range.
  p.fresh = false;
  return fireEvents(p, p.prevTime, p.time, inclusive);
}

// ---------------------------------------------------------------------------------------------
// Transitions

bool Animator::conditionsHold(const AnimatorTransition& t) const {
  // Every condition must hold. An empty list passes, which leaves the exit time as the only gate.
  for (const AnimatorCondition& c : t.conditions) {
    const ParamValue& v = params_[c.parameter];
    const AnimatorParameterType type = boundController_->parameters()[c.parameter].type;
    const bool isInt = type == AnimatorParameterType::Int;
    switch (c.mode) {
      case ConditionMode::If:
        if (!v.b) return false;
        break;
      case ConditionMode::IfNot:
        if (v.b) return false;
        break;
      case ConditionMode::Greater:
        if (!(isInt ? v.i > c.threshold : v.f > c.threshold)) return false;
        break;
      case ConditionMode::Less:
        if (!(isInt ? v.i < c.threshold : v.f < c.threshold)) return false;
        break;
      case ConditionMode::Equals:
        // Compares integers, with the threshold rounded to the nearest: 2.6 matches 3.
        if (v.i != static_cast<int>(std::lround(c.threshold))) return false;
        break;
      case ConditionMode::NotEqual:
        if (v.i == static_cast<int>(std::lround(c.threshold))) return false;
        break;
    }
  }
  return true;
}

bool Animator::exitTimeReached(const AnimatorTransition& t, const Playback& p) const {
  if (!t.hasExitTime) return true;
  const AnimatorState& s = boundController_->states()[p.state];
  const double length = s.length();
  // Example for the looping case: with an exit time of 0.25, going from 1.2 to 1.3 takes the floor
  // from 0 (0.95) to 1 (1.05), so it fires. From 1.3 to 1.4 both floors are 1 and it does not.
  const double nt = p.time / length, prev = p.prevTime / length;
  // Below 1 on a looping state the exit time comes round on every pass: the transition may
  // fire in the step that crosses it (so a walk leaves on the footfall it is timed to), also
  // when one long step crosses it.
  if (s.loop && t.exitTime < 1.0f) return std::floor(nt - t.exitTime) > std::floor(prev - t.exitTime);
  // Here the exit time counts passes since entry and stays reached: 2.0 on a 1.5 s loop holds from
  // 3 s onwards.
  return nt >= t.exitTime;
}

const AnimatorTransition* Animator::pickTransition() const {
  const AnimatorController& c = *boundController_;
  // During a blend the state coming in counts as the active one, for exit times and for the
  // self-transition check.
  const Playback& active = blending_ ? next_ : current_;
  // The first match wins, so list order is priority, and any-state transitions come before the
  // state's own. During a blend only any-state transitions can interrupt.
  for (int idx : c.anyStateTransitions()) {
    const AnimatorTransition& t = c.transitions()[idx];
    if (!t.canTransitionToSelf && t.to == active.state) continue;
    if (exitTimeReached(t, active) && conditionsHold(t)) return &t;
  }
  if (blending_) return nullptr;
  for (int idx : c.states()[current_.state].transitions) {
    const AnimatorTransition& t = c.transitions()[idx];
    if (exitTimeReached(t, current_) && conditionsHold(t)) return &t;
  }
  return nullptr;
}

// Moves to a state, at once or over `seconds`. It may return early because a callback ended the
// step, and it reports nothing, so the caller has to check running() before going on.
void Animator::beginBlend(int state, float seconds, float normalizedTime) {
  const ObjectHandle self = handle();
  // A blend that is cut short drops its source: what was blending in becomes the source.
  if (blending_) {
    if (!sourceExited_) callExit(current_);
    if (!running(self)) return;
    current_ = next_;
    blending_ = false;
    sourceExited_ = false;
  }
  if (seconds <= 0) {
    callExit(current_);
    if (!running(self)) return;
    enterState(current_, state, normalizedTime);
    callEnter(current_);
    return;
  }
  // Into the same state: its behaviours leave before they enter again.
  sourceExited_ = state == current_.state;
  if (sourceExited_) {
    callExit(current_);
    if (!running(self)) return;
  }
  // The source stays in current_ and keeps playing. The target lives in next_ until the blend is
  // done.
  enterState(next_, state, normalizedTime);
  blending_ = true;
  blendElapsed_ = 0;
  blendDuration_ = seconds;
  callEnter(next_);
}

void Animator::startTransition(const AnimatorTransition& t) {
  // Uses up only the triggers this transition tests, and does so before any behaviour is called,
  // so a trigger set again from onStateExit or onStateEnter survives for a later transition.
  for (const AnimatorCondition& c : t.conditions)
    if (boundController_->parameters()[c.parameter].type == AnimatorParameterType::Trigger)
      params_[c.parameter].b = false;
  beginBlend(t.to, t.duration, t.offset);
}

// ---------------------------------------------------------------------------------------------
// The step

void Animator::advance(float dt) {
  // Must come before inStep_ is set, since ensureBound() does nothing during a step.
  ensureBound();
  if (!boundController_ || !isActiveAndEnabled()) return;
  const ObjectHandle self = handle();
  inStep_ = true;
  step(dt, self);
  // The callbacks may have destroyed the animator.
  if (Object::resolve(self) == this) inStep_ = false;
}

void Animator::step(float dt, ObjectHandle self) {
  // A negative delta or speed acts as a pause. A step of zero length still takes requests, updates
  // behaviours, tests transitions and writes the pose.
  const float scaled = std::max(0.0f, dt) * std::max(0.0f, speed);

  if (pending_ != Pending::None) {
    const Pending kind = pending_;
    // Cleared before any callback, so a play() made from one is kept for the next step.
    pending_ = Pending::None;
    const int state = boundController_->findState(pendingState_);
    if (state < 0) {
      // Asked for before the controller was replaced: the new one has no such state.
    } else if (!started_) {
      // On the very first step the requested state replaces the default one, which is not entered
      // at all. There is nothing to fade from, so a cross-fade starts at full weight.
      started_ = true;
      enterState(current_, state, pendingTime_);
      callEnter(current_);
    } else if (kind == Pending::CrossFade) {
      beginBlend(state, pendingDuration_, pendingTime_);
    } else {
      // A jump cancels any blend: both states involved leave.
      if (blending_) {
        if (!sourceExited_) callExit(current_);
        if (!running(self)) return;
        current_ = next_;
        blending_ = false;
        sourceExited_ = false;
      }
      beginBlend(state, 0.0f, pendingTime_);
    }
    if (!running(self)) return;
  }
  if (!started_) {
    started_ = true;
    enterState(current_, boundController_->defaultState(), 0.0f);
    callEnter(current_);
    if (!running(self)) return;
  }

  // 2. Time and events.
  if (!stepState(current_, scaled)) return;
  // While blending, both clips advance and both fire events, including the one fading out.
  if (blending_ && !stepState(next_, scaled)) return;

  // 3. Behaviours of what plays.
  if (!(blending_ && sourceExited_)) {
    callUpdate(current_);
    if (!running(self)) return;
  }
  if (blending_) {
    callUpdate(next_);
    if (!running(self)) return;
  }

  // 4. A finished blend.
  if (blending_) {
    // Blend time follows the animator's speed but not the speeds of the two states: at speed 2, a
    // 0.4 s blend takes 0.2 s.
    blendElapsed_ += scaled;
    if (blendElapsed_ >= blendDuration_) {
      if (!sourceExited_) callExit(current_);
      if (!running(self)) return;
      // The copy keeps prevTime, so the transition test below can still see an exit time that the
      // new current state crossed in this step.
      current_ = next_;
      blending_ = false;
      sourceExited_ = false;
    }
  }

  // 5. Transitions.
  if (const AnimatorTransition* t = pickTransition()) {
    // At most one transition starts per step, so a chain of states whose conditions already hold
    // takes one step for each.
    startTransition(*t);
    if (!running(self)) return;
  }

  // 6. Pose.
  applyPose();
}

void Animator::sampleInto(const Playback& p, std::vector<Sample>& out, std::vector<char>& has) const {
  // Only the marks are cleared. `out` keeps old samples, so an entry may be read only where `has`
  // is set.
  std::fill(has.begin(), has.end(), 0);
  if (p.state < 0) return;
  const AnimatorState& s = boundController_->states()[p.state];
  if (!s.clip) return;
  const double length = s.clip->length();
  // p.time grows without wrapping and is folded into the clip here: 5 s in a 2 s loop samples at 1
  // s. Without looping it stops at the clip's end and holds the last pose.
  double t = p.time;
  if (s.loop && length > 1e-4)
    t = std::fmod(t, length);
  else
    t = std::min(t, std::max(length, 0.0));
  const float ft = static_cast<float>(t);
  const auto& curves = s.clip->curves();
  for (size_t i = 0; i < curves.size(); ++i) {
    const ClipCurve& c = curves[i];
    // curveProperty runs parallel to the clip's curves and gives the index in bound_. If two
    // curves map to the same property, the later one wins.
    const int prop = s.curveProperty[i];
    Sample& o = out[prop];
    switch (c.property) {
      case ClipProperty::Position:
      case ClipProperty::Scale:
        o.v = c.sampleVector(ft);
        break;
      case ClipProperty::Rotation:
        o.q = c.sampleRotation(ft);
        break;
      case ClipProperty::Active:
        o.active = c.sampleFlag(ft);
        break;
    }
    has[prop] = 1;
  }
}

void Animator::applyPose() {
  sampleInto(current_, sampleA_, hasA_);
  float w = 0;
  if (blending_) {
    sampleInto(next_, sampleB_, hasB_);
    // The weight of the incoming state: 0.1 s into a 0.4 s blend gives 0.25. A blend started by a
    // transition in this same step has weight 0, so its first frame still shows the source.
    w = blendDuration_ > 0 ? Mathf::clamp01(blendElapsed_ / blendDuration_) : 1.0f;
  }
  for (size_t i = 0; i < bound_.size(); ++i) {
    const bool a = hasA_[i] != 0, b = blending_ && hasB_[i] != 0;
    if (!a && !b) continue;  // neither state animates it: leave it to game code
    const Bound& bd = bound_[i];
    // Resolved on every step because a target may have been destroyed since binding. A path that
    // was not found at bind time is skipped here too.
    auto* t = static_cast<Transform*>(Object::resolve(bd.target));
    if (!t) continue;
    // A property only one of the blended states animates blends against its rest pose.
    const Sample rest{bd.restVector, bd.restRotation, bd.restActive};
    const Sample& sa = a ? sampleA_[i] : rest;
    const Sample& sb = b ? sampleB_[i] : rest;
    const bool mix = blending_;
    switch (bd.property) {
      case ClipProperty::Position:
        t->setLocalPosition(mix ? Vector3::lerpUnclamped(sa.v, sb.v, w) : sa.v);
        break;
      case ClipProperty::Scale:
        t->setLocalScale(mix ? Vector3::lerpUnclamped(sa.v, sb.v, w) : sa.v);
        break;
      case ClipProperty::Rotation:
        t->setLocalRotation(mix ? Quaternion::slerp(sa.q, sb.q, w) : sa.q);
        break;
      case ClipProperty::Active: {
        // A flag cannot be mixed, so it switches from source to target halfway through the blend.
        const bool on = mix ? (w < 0.5f ? sa.active : sb.active) : sa.active;
        if (t->gameObject().activeSelf() != on) t->gameObject().setActive(on);
        break;
      }
    }
  }
}

}  // namespace engine
