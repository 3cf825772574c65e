/*
 * Answers input questions by forwarding them to the InputState of the current engine's
 * InputSystem, which is looked up again on each call. When no system is found, a shared empty
 * state and a frame time of 0 stand in, so the query functions need no null checks. Named axes and
 * buttons come back as optionals, and an empty one turns into a warning and a neutral result.
 */
#include "engine/input/input.h"

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/warn_once.h"
#include "engine/input/input_system.h"

#include <set>
#include <string>

namespace engine {
namespace {

// A static object, because state() hands out a reference that must outlive the call.
const InputState& noInput() {
  static const InputState kEmpty;
  return kEmpty;
}

InputSystem* findSystem() {
  InputSystem* s = Input::system();
  // The null test comes first, so warnOnce is asked only when the system really is absent.
  if (!s && warnOnce("input.noSystem"))
    Log::warning(
        "Input: the engine has no input system (call installInput at start-up); "
        "every input reads as released");
  return s;
}

const InputState& state() {
  InputSystem* s = findSystem();
  return s ? s->state() : noInput();
}

float frameDt() {
  InputSystem* s = findSystem();
  return s ? s->frameDeltaTime() : 0.0f;
}

void warnUnknown(const char* what, std::string_view name, const char* known) {
  // The key holds both the function and the name, so a misspelt axis is reported separately for
  // getAxis and getAxisRaw, as in "input.unknown:getAxis:Foo".
  if (!warnOnce("input.unknown:" + std::string(what) + ":" + std::string(name))) return;
  // Both axis functions have "Axis" in their name, which selects the word "axis"; the getButton
  // family falls through to "button".
  Log::warning("Input.{}: no {} named \"{}\" (known: {})", what,
               std::string_view(what).find("Axis") != std::string_view::npos ? "axis" : "button", name,
               known);
}

constexpr const char* kAxisList =
    "Horizontal, Vertical, Mouse X, Mouse Y, Mouse ScrollWheel, or a virtual axis once set";
constexpr const char* kButtonList = "Fire1, Fire2, Fire3, Jump, Submit, Cancel";

}  // namespace

InputSystem* Input::system() {
  // Null both when there is no current engine and when that engine has no InputSystem; findSystem
  // treats the two alike.
  Engine* e = Engine::current();
  return e ? e->system<InputSystem>() : nullptr;
}

bool Input::getKey(Key key) { return state().key(key); }
bool Input::getKeyDown(Key key) { return state().keyDown(key); }
bool Input::getKeyUp(Key key) { return state().keyUp(key); }
bool Input::anyKey() { return state().anyKey(); }
bool Input::anyKeyDown() { return state().anyKeyDown(); }

bool Input::getMouseButton(MouseButton b) { return state().mouseButton(b); }
bool Input::getMouseButtonDown(MouseButton b) { return state().mouseButtonDown(b); }
bool Input::getMouseButtonUp(MouseButton b) { return state().mouseButtonUp(b); }
Vector2 Input::mousePosition() { return state().mousePosition(); }
Vector2 Input::mouseScrollDelta() { return state().mouseScrollDelta(); }

float Input::getAxis(std::string_view name) {
  if (auto v = state().axis(name, frameDt())) return *v;
  warnUnknown("getAxis", name, kAxisList);
  return 0.0f;
}

float Input::getAxisRaw(std::string_view name) {
  if (auto v = state().axisRaw(name, frameDt())) return *v;
  warnUnknown("getAxisRaw", name, kAxisList);
  return 0.0f;
}

bool Input::getButton(std::string_view name) {
  if (auto b = state().button(name)) return b->held;
  warnUnknown("getButton", name, kButtonList);
  return false;
}

bool Input::getButtonDown(std::string_view name) {
  if (auto b = state().button(name)) return b->down;
  warnUnknown("getButtonDown", name, kButtonList);
  return false;
}

bool Input::getButtonUp(std::string_view name) {
  if (auto b = state().button(name)) return b->up;
  warnUnknown("getButtonUp", name, kButtonList);
  return false;
}

int Input::touchCount() { return static_cast<int>(state().touches().size()); }

Touch Input::getTouch(int index) {
  const auto& touches = state().touches();
  // The negative test has to come before the cast to size_t below, which would turn -1 into a huge
  // index.
  if (index < 0 || index >= static_cast<int>(touches.size())) {
    Log::warning("Input.getTouch: index {} is out of range ({} touches this frame)", index, touches.size());
    return {};
  }
  return touches[static_cast<size_t>(index)];
}

const std::vector<Touch>& Input::touches() { return state().touches(); }

}  // namespace engine
