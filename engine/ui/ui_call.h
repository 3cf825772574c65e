// UiCall: how controls tell the game something happened. A UiCall is a call bound
// in the scene — a target object, a component type on it, an operation name and its argument:
//     "onClick": [{"target": {"ref": "menu"}, "component": "MainMenu", "method": "LoadLevel", "arg": 2}]
// "arg" is a number (for int and float operations; ints are rounded), "argBool" and
// "argString" give bool and string arguments; the operation's own parameter type decides
// which one is passed. "passValue": true passes the control's new value instead (a slider's
// float, a dropdown's index, a toggle's state). An empty "component" picks the first
// component on the target that has the operation.
// A control fires its scene calls first, then the listeners code added (ui_event.h). Main
// thread only.
#pragma once

#include "engine/core/ref.h"
#include "engine/core/reflection.h"
#include "engine/ui/ui_event.h"

#include <string>
#include <string_view>
#include <vector>

namespace engine {

class GameObject;

struct UiCall {
  Ref<GameObject> target;
  std::string component;
  std::string method;
  float arg = 0.0f;
  bool argBool = false;
  std::string argString;
  bool passValue = false;

  static void describe(StructBuilder<UiCall>& s);
};

// Calls `call` with the control's value `value` (monostate for a click). `source` names the
// control for warnings. False (and a warning) when the target or operation is missing.
bool invokeUiCall(const UiCall& call, const OpArg& value, std::string_view source);
void invokeUiCalls(const std::vector<UiCall>& calls, const OpArg& value, std::string_view source);

}  // namespace engine
