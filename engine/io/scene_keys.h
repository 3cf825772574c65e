// Scene keys: a scene file's keys other than "name" and "objects" (for example "maze") go to the
// handler a module registered for them, so modules extend scenes without the loader knowing
// them. Handlers registered at start-up (SceneLoader::setKeyHandler) serve every engine; an
// engine may set its own (SceneKeyHandlers, a slot of its context), which wins.
#pragma once

#include "engine/io/load_report.h"

#include <nlohmann/json_fwd.hpp>

#include <functional>
#include <map>
#include <string>

namespace engine {

class Engine;
class Scene;

using SceneKeyHandler = std::function<void(Engine&, Scene&, const nlohmann::json& value, LoadReport&)>;

class SceneKeyHandlers {
 public:
  // An empty handler hides the start-up one for this engine.
  void set(const std::string& key, SceneKeyHandler handler);
  // This engine's handler of `key`, else the start-up one, else nullptr.
  const SceneKeyHandler* find(const std::string& key) const;

  // Registers a handler for every engine (start-up only: the table is not changed after it).
  static void setStartup(const std::string& key, SceneKeyHandler handler);

 private:
  std::map<std::string, SceneKeyHandler> handlers_;
};

}  // namespace engine
