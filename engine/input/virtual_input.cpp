/*
 * Static front for on-screen controls: setters pass button and axis changes to the installed
 * InputSystem, and getters read its current state. Nothing is stored here. Every call looks the
 * system up again, so without one the setters do nothing and the getters return defaults.
 */
#include "engine/input/virtual_input.h"

#include "engine/core/log.h"
#include "engine/core/warn_once.h"
#include "engine/input/input.h"
#include "engine/input/input_system.h"

namespace engine {
namespace {

// The null test comes first so that the single warning is not used up while a system exists.
// Callers must still handle a null result.
InputSystem* inputSystem() {
  InputSystem* s = Input::system();
  if (!s && warnOnce("virtualInput.noSystem")) {
    Log::warning(
        "VirtualInput: the engine has no input system (call installInput at start-up); "
        "on-screen controls do nothing");
  }
  return s;
}

ButtonState button(std::string_view name) {
  InputSystem* s = inputSystem();
  return s ? s->state().virtualButton(name) : ButtonState{};
}

}  // namespace

void VirtualInput::setButtonDown(std::string_view name) {
  if (InputSystem* s = inputSystem()) s->controlsVirtualButton(name, true);
}
void VirtualInput::setButtonUp(std::string_view name) {
  if (InputSystem* s = inputSystem()) s->controlsVirtualButton(name, false);
}
bool VirtualInput::getButton(std::string_view name) { return button(name).held; }
bool VirtualInput::getButtonDown(std::string_view name) { return button(name).down; }
bool VirtualInput::getButtonUp(std::string_view name) { return button(name).up; }

void VirtualInput::setAxis(std::string_view name, float value) {
  if (InputSystem* s = inputSystem()) s->controlsSetAxis(name, value);
}

float VirtualInput::getAxis(std::string_view name) {
  InputSystem* s = inputSystem();
  // An axis without a value comes back as an empty optional and reads as 0, the same as having no
  // input system.
  return s ? s->state().virtualAxis(name).value_or(0.0f) : 0.0f;
}

}  // namespace engine
