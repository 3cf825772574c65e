#include "engine/io/scene_keys.h"

namespace engine {
namespace {

// Handlers modules register at start-up (once per process, never changed after it); every
// engine falls back on them for a key it has no handler of its own for.
std::map<std::string, SceneKeyHandler>& startupHandlers() {
  static std::map<std::string, SceneKeyHandler> h;
  return h;
}

}  // namespace

void SceneKeyHandlers::setStartup(const std::string& key, SceneKeyHandler handler) {
  startupHandlers()[key] = std::move(handler);
}

void SceneKeyHandlers::set(const std::string& key, SceneKeyHandler handler) {
  handlers_[key] = std::move(handler);
}

const SceneKeyHandler* SceneKeyHandlers::find(const std::string& key) const {
  auto it = handlers_.find(key);
  if (it != handlers_.end()) return it->second ? &it->second : nullptr;
  auto s = startupHandlers().find(key);
  return s == startupHandlers().end() || !s->second ? nullptr : &s->second;
}

}  // namespace engine
