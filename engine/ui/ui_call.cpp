/*
 * Carries out calls bound in scene data by finding a component and its operation through
 * reflection. invokeUiCalls hands each entry of a list to invokeUiCall, which resolves the target,
 * picks a component and has argumentFor shape the argument to the operation's parameter kind. A
 * call whose target, component type or operation cannot be found logs a warning and returns false.
 */
#include "engine/ui/ui_call.h"

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/text_format.h"

#include <fmt/format.h>
#include <cmath>

namespace engine {

// The strings are the keys scene data uses, so renaming one breaks scenes that contain it.
void UiCall::describe(StructBuilder<UiCall>& s) {
  s.field("target", &UiCall::target);
  s.field("component", &UiCall::component);
  s.field("method", &UiCall::method);
  s.field("arg", &UiCall::arg);
  s.field("argBool", &UiCall::argBool);
  s.field("argString", &UiCall::argString);
  s.field("passValue", &UiCall::passValue);
}

namespace {
OpArg argumentFor(OpArgKind kind, const UiCall& call, const OpArg& value) {
  // A monostate value, as a click sends, falls through to the fixed arguments even when passValue
  // is set. A string value leaves `number` at 0, so an Int operation then receives 0.
  if (call.passValue && !std::holds_alternative<std::monostate>(value)) {
    double number = 0.0;
    if (const float* f = std::get_if<float>(&value)) number = *f;
    if (const int* i = std::get_if<int>(&value)) number = *i;
    if (const bool* b = std::get_if<bool>(&value)) number = *b ? 1.0 : 0.0;
    switch (kind) {
      case OpArgKind::None:
        return {};
      case OpArgKind::Int:
        return static_cast<int>(std::nearbyint(number));
      case OpArgKind::Float:
        return static_cast<float>(number);
      case OpArgKind::Bool:
        if (const bool* b = std::get_if<bool>(&value)) return *b;
        return number != 0.0;
      case OpArgKind::String:
        if (const std::string* s = std::get_if<std::string>(&value)) return *s;
        if (const bool* b = std::get_if<bool>(&value)) return std::string(*b ? "True" : "False");
        // Ints are formatted directly because a float cannot hold every int above 16777216. Other
        // numbers are narrowed back to float, so 0.1f prints as "0.1" without the extra digits of
        // the widened double.
        if (std::holds_alternative<int>(value)) return fmt::format("{}", std::get<int>(value));
        return fmt::format("{}", static_cast<float>(number));
    }
  }
  switch (kind) {
    case OpArgKind::None:
      return {};
    case OpArgKind::Int:
      return static_cast<int>(std::nearbyint(call.arg));
    case OpArgKind::Float:
      return call.arg;
    case OpArgKind::Bool:
      return call.argBool;
    case OpArgKind::String:
      return call.argString;
  }
  return {};
}
}  // namespace

bool invokeUiCall(const UiCall& call, const OpArg& value, std::string_view source) {
  GameObject* target = call.target.get();
  if (!target) {
    Log::warning("{}: the call to '{}' has no target (missing or destroyed); nothing is called", source,
                 call.method);
    return false;
  }
  const TypeRegistry& registry = TypeRegistry::instance();
  const TypeInfo* wanted = call.component.empty() ? nullptr : registry.find(call.component);
  if (!call.component.empty() && !wanted) {
    Log::warning("{}: there is no component type '{}'; '{}' is not called", source, call.component,
                 call.method);
    return false;
  }
  for (const auto& c : target->components()) {
    const TypeInfo* type = c->typeInfo();
    if (!type) continue;
    if (wanted && !wanted->isInstance(c.get())) continue;
    const OpInfo* op = type->findOp(call.method);
    if (!op) {
      // With a named component type the first match decides: a second component of that type is
      // not tried.
      if (wanted) break;
      continue;
    }
    return callOperation(*c, call.method, argumentFor(op->argKind, call, value));
  }
  Log::warning("{}: '{}' has no {} with the operation '{}'; nothing is called", source, target->name(),
               call.component.empty() ? std::string("component") : call.component, call.method);
  return false;
}

void invokeUiCalls(const std::vector<UiCall>& calls, const OpArg& value, std::string_view source) {
  // The list is copied: a call may load a scene or change the control that fired it.
  std::vector<UiCall> copy = calls;
  // Results are dropped, so a failed call does not stop the later ones. `value` and `source` are
  // not copied and must stay valid throughout.
  for (const UiCall& c : copy) invokeUiCall(c, value, source);
}

}  // namespace engine
