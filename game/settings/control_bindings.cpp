/*
 * Keeps the player's control choices in the preferences and turns them into an InputRemap that
 * rewrites input events. The getters read the preferences on each call, and a change is stored and
 * saved before apply() runs. apply() rebuilds the one shared remap through configure() and
 * installs an event filter when it meets a new input system. The filter looks up the shared state
 * for each batch of events, so later changes need no second installation.
 */
#include "game/settings/control_bindings.h"

#include "engine/core/class_wide.h"
#include "engine/core/log.h"
#include "engine/input/input.h"
#include "engine/input/input_system.h"
#include "engine/storage/prefs.h"
#include "game/weapons/sniper_gun_script.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <memory>

using engine::InputBinding;
using engine::Key;
using engine::MouseButton;

namespace {

constexpr InputBinding key(Key k) { return {InputBinding::Kind::Key, k, MouseButton::Left}; }
constexpr InputBinding mouse(MouseButton b) { return {InputBinding::Kind::Mouse, Key::None, b}; }

// Fire's default is the left mouse button, but a rebound fire key must not press the pointer
// button (it would click the menus): it presses Left Control, which the guns read as fire too.
constexpr std::array kActions = {
    ControlAction{"MoveForward", "action.forward", key(Key::W), key(Key::W), "Left stick"},
    ControlAction{"MoveBack", "action.back", key(Key::S), key(Key::S), "Left stick"},
    ControlAction{"MoveLeft", "action.left", key(Key::A), key(Key::A), "Left stick"},
    ControlAction{"MoveRight", "action.right", key(Key::D), key(Key::D), "Left stick"},
    ControlAction{"Sprint", "action.sprint", key(Key::LeftShift), key(Key::LeftShift), "Left stick click"},
    ControlAction{"Jump", "action.jump", key(Key::Space), key(Key::Space), "A"},
    ControlAction{"Fire", "action.fire", mouse(MouseButton::Left), key(Key::LeftControl), "Right trigger"},
    ControlAction{"Scope", "action.scope", mouse(MouseButton::Right), mouse(MouseButton::Right),
                  "Left trigger"},
    ControlAction{"Reload", "action.reload", key(Key::R), key(Key::R), "X"},
    ControlAction{"Pistol", "action.pistol", key(Key::Alpha1), key(Key::Alpha1), "D-pad left"},
    ControlAction{"Rifle", "action.rifle", key(Key::Alpha2), key(Key::Alpha2), "D-pad up"},
    ControlAction{"Sniper", "action.sniper", key(Key::Alpha3), key(Key::Alpha3), "D-pad right"},
    ControlAction{"Grenade", "action.grenade", key(Key::G), key(Key::G), "Left shoulder"},
    ControlAction{"Spray", "action.spray", key(Key::T), key(Key::T), "Right shoulder"},
    ControlAction{"Pause", "action.pause", key(Key::Escape), key(Key::Escape), "Start", false},
};

constexpr const char* kMouseSensitivityKey = "MouseSensitivity";
constexpr const char* kInvertLookKey = "InvertLook";
constexpr const char* kSprintToggleKey = "SprintToggle";
constexpr const char* kScopeToggleKey = "ScopeToggle";

// The one remap the running game uses; rebuilt in place so keys held across a change are
// released where they were pressed.
struct Installed {
  engine::InputRemap remap;
  bool capturing = false;
  bool scopeHold = false;
  // Compared with the current system in apply() to tell when a new filter is needed; it is not
  // dereferenced.
  engine::InputSystem* system = nullptr;
};
// Holds the owning pointer. The filter keeps a weak one, so replacing the state turns its old
// filter into a no-op.
engine::ClassWide<std::shared_ptr<Installed>> installed;

void store(std::string_view key, int value) {
  engine::Prefs::setInt(key, value);
  engine::Prefs::save();
}

}  // namespace

std::span<const ControlAction> ControlBindings::actions() { return kActions; }

const ControlAction* ControlBindings::find(std::string_view id) {
  for (const ControlAction& a : kActions)
    if (a.id == id) return &a;
  return nullptr;
}

std::string ControlBindings::prefKey(std::string_view actionId) { return "Key_" + std::string(actionId); }

InputBinding ControlBindings::binding(std::string_view actionId) {
  const ControlAction* action = find(actionId);
  if (!action) return key(Key::None);
  const std::string stored = engine::Prefs::getString(prefKey(actionId));
  if (stored.empty()) return action->defaultBinding;
  // A reserved input is accepted only as the action's own default: a stored left mouse button is
  // valid for Fire, but for Reload it is dropped and R is used.
  if (auto b = InputBinding::fromName(stored); b && (!isReserved(*b) || *b == action->defaultBinding))
    return *b;
  engine::Log::warning("Stored control '{}' for {} is not a key the game knows; using {}", stored, actionId,
                       action->defaultBinding.name());
  return action->defaultBinding;
}

bool ControlBindings::isReserved(const InputBinding& b) {
  if (b.kind == InputBinding::Kind::Mouse) return b.button == MouseButton::Left;
  return b.key == Key::Escape || b.key == Key::F1 || b.key == Key::None;
}

RebindResult ControlBindings::rebind(std::string_view actionId, InputBinding b) {
  RebindResult result;
  const ControlAction* action = find(actionId);
  if (!action || !action->rebindable) {
    result.reserved = true;
    return result;
  }
  // The exception lets Fire go back to the left mouse button after it was moved.
  if (isReserved(b) && !(b == action->defaultBinding)) {
    result.reserved = true;
    return result;
  }
  // Compares with the bindings in force, not with the defaults: once Reload has moved from R to H,
  // R is free for another action. The action itself is skipped, so choosing its present key again
  // succeeds.
  for (const ControlAction& other : kActions) {
    if (other.id == actionId) continue;
    if (binding(other.id) == b) {
      result.conflictAction = std::string(other.id);
      return result;
    }
  }
  engine::Prefs::setString(prefKey(actionId), b.name());
  engine::Prefs::save();
  apply();
  result.ok = true;
  return result;
}

void ControlBindings::resetDefaults() {
  // The keys are deleted, not overwritten, so the getters fall back to the defaults held in code.
  for (const ControlAction& a : kActions) engine::Prefs::deleteKey(prefKey(a.id));
  engine::Prefs::deleteKey(kMouseSensitivityKey);
  engine::Prefs::deleteKey(kInvertLookKey);
  engine::Prefs::deleteKey(kSprintToggleKey);
  engine::Prefs::deleteKey(kScopeToggleKey);
  engine::Prefs::save();
  apply();
}

// Clamped on reading as well as on writing, so a stored 5.0 still reads as 3.0.
float ControlBindings::mouseSensitivity() {
  return std::clamp(engine::Prefs::getFloat(kMouseSensitivityKey, kDefaultMouseSensitivity),
                    kMinMouseSensitivity, kMaxMouseSensitivity);
}
void ControlBindings::setMouseSensitivity(float value) {
  engine::Prefs::setFloat(kMouseSensitivityKey,
                          std::clamp(value, kMinMouseSensitivity, kMaxMouseSensitivity));
  engine::Prefs::save();
  apply();
}
bool ControlBindings::invertLook() { return engine::Prefs::getInt(kInvertLookKey, 0) != 0; }
void ControlBindings::setInvertLook(bool on) {
  store(kInvertLookKey, on ? 1 : 0);
  apply();
}
bool ControlBindings::sprintToggle() { return engine::Prefs::getInt(kSprintToggleKey, 0) != 0; }
void ControlBindings::setSprintToggle(bool on) {
  store(kSprintToggleKey, on ? 1 : 0);
  apply();
}
bool ControlBindings::scopeToggle() { return engine::Prefs::getInt(kScopeToggleKey, 1) != 0; }
void ControlBindings::setScopeToggle(bool on) {
  store(kScopeToggleKey, on ? 1 : 0);
  apply();
}

// With Reload on T and Spray on R, the first pass blocks R and T, then the second maps T to R and
// R to T.
void ControlBindings::configure(engine::InputRemap& remap) {
  remap.clearRoutes();
  // Silence the defaults of moved actions first; a default another action took over gets its
  // route from that action below.
  for (const ControlAction& a : kActions) {
    const InputBinding chosen = binding(a.id);
    if (chosen == a.defaultBinding) continue;
    // The left mouse button stays unblocked because the menus need it as the pointer.
    if (!(a.defaultBinding == mouse(MouseButton::Left))) remap.block(a.defaultBinding);
  }
  for (const ControlAction& a : kActions) {
    const InputBinding chosen = binding(a.id);
    if (!(chosen == a.defaultBinding)) remap.map(chosen, a.target);
  }
  // The mode is set on Left Shift, Sprint's target, so it does not depend on the key the player
  // chose.
  remap.setToggle(key(Key::LeftShift), sprintToggle());
  remap.addControllerToggleSource(engine::ControllerButton::LeftStick, key(Key::LeftShift));
  remap.setLook(mouseSensitivity(), invertLook());
}

void ControlBindings::apply() {
  engine::InputSystem* system = engine::Input::system();
  // Without an input system the change is only stored; a later apply() picks it up.
  if (!system) return;
  std::shared_ptr<Installed>& state = installed.get();
  // A new input system gets a fresh state and its own filter; for a known one only the remap's
  // contents and the scope mode change.
  if (!state || state->system != system) {
    state = std::make_shared<Installed>();
    state->system = system;
    std::weak_ptr<Installed> weak = state;
    system->setEventFilter([weak](std::vector<engine::InputEvent>& events) {
      std::shared_ptr<Installed> s = weak.lock();
      // Capturing is tested before the remap so the panel sees the physical key: with Reload moved
      // to H, H must arrive as H, not as R.
      if (!s || s->capturing) return;
      // Runs before the scope step, so a Scope moved to another key is already routed to the right
      // mouse button there.
      s->remap.apply(events);
      if (!s->scopeHold) return;
      // Held scope: the guns raise and lower the scope on each press, so letting go of the
      // button while scoped is turned into the press that lowers it.
      for (size_t i = 0; i < events.size(); ++i) {
        const engine::InputEvent& e = events[i];
        if (e.type != engine::InputEventType::MouseButtonUp || e.mouseButton != MouseButton::Right) continue;
        SniperGun_Script* sniper = SniperGun_Script::Instance.get().get();
        if (!sniper || !sniper->isScoped || !sniper->isActiveAndEnabled()) continue;
        // Both events are built before the insert, because inserting can move the vector's storage
        // and leave `e` dangling.
        const engine::InputEvent down =
            engine::InputEvent::mouseButtonDown(MouseButton::Right, e.position, e.space);
        const engine::InputEvent up =
            engine::InputEvent::mouseButtonUp(MouseButton::Right, e.position, e.space);
        // One release becomes release, press, release: the added press lowers the scope and the
        // last release leaves the button up.
        events.insert(events.begin() + static_cast<std::ptrdiff_t>(i) + 1, {down, up});
        // Skips the inserted pair. Otherwise the added release would match again while the sniper
        // still counts as scoped, and the loop would keep inserting.
        i += 2;
      }
    });
  }
  configure(state->remap);
  state->scopeHold = !scopeToggle();
}

void ControlBindings::setCapturing(bool capturing) {
  // Before the first successful apply() there is no filter to pause, so the call does nothing.
  if (std::shared_ptr<Installed>& state = installed.get()) state->capturing = capturing;
}

bool ControlBindings::capturing() {
  const std::shared_ptr<Installed>& state = installed.get();
  return state && state->capturing;
}

std::string ControlBindings::displayName(const InputBinding& b) {
  if (b.kind == InputBinding::Kind::Mouse) return "Mouse " + std::string(engine::mouseButtonName(b.button));
  std::string name(engine::keyName(b.key));
  if (name.starts_with("Alpha") && name.size() == 6) return name.substr(5);
  // Keypad5 reads as Num 5. The length test leaves a longer name such as KeypadEnter to the loop
  // below, which gives Keypad Enter.
  if (name.starts_with("Keypad") && name.size() == 7) return "Num " + name.substr(6);
  // "LeftShift" -> "Left Shift", "UpArrow" -> "Up Arrow".
  std::string spaced;
  for (size_t i = 0; i < name.size(); ++i) {
    // A space goes only between a small letter and a capital, so F1 stays whole. The casts are
    // needed because the character functions do not accept negative char values.
    if (i > 0 && std::isupper(static_cast<unsigned char>(name[i])) &&
        std::islower(static_cast<unsigned char>(name[i - 1])))
      spaced += ' ';
    spaced += name[i];
  }
  return spaced;
}
