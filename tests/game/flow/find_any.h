// Finds an object by its path from a root ("PauseMenu/Menu/Panel") whether or not it is active:
// panels that start hidden are what these tests look at.
#pragma once

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"

#include <string_view>

inline engine::GameObject* findAny(engine::Engine& engine, std::string_view path) {
  size_t slash = path.find('/');
  std::string_view root = path.substr(0, slash);
  for (engine::GameObject* go : engine.liveObjects(true)) {
    if (go->transform().parent() || go->name() != root) continue;
    if (slash == std::string_view::npos) return go;
    if (engine::Transform* t = go->transform().find(path.substr(slash + 1))) return &t->gameObject();
  }
  return nullptr;
}
