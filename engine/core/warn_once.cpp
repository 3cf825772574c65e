/*
 * Looks a key up in the current context's set and stores it when new.
 */
#include "engine/core/warn_once.h"

#include "engine/core/engine_context.h"

#include <set>
#include <string>

namespace engine {
namespace {
struct WarnedKeys {
  // The transparent std::less<> lets find compare a string_view without building a string.
  std::set<std::string, std::less<>> keys;
};
}  // namespace

bool warnOnce(std::string_view key) {
  auto& warned = EngineContext::current().get<WarnedKeys>().keys;
  if (warned.find(key) != warned.end()) return false;
  warned.emplace(key);
  return true;
}

void resetWarnOnce() {
  if (auto* w = EngineContext::current().find<WarnedKeys>()) w->keys.clear();
}

}  // namespace engine
